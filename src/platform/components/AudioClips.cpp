#include "platform/components/AudioClips.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/base/Log.h"

namespace cw {

namespace {

// The backend may describe clips from its loading thread while sources read on the main one.
struct Table {
  std::mutex mutex;
  std::map<std::string, float> lengths;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

float AudioClips::Length(const Asset& clip) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.lengths.find(clip.id);
  return it == t.lengths.end() ? kDefaultLength : it->second;
}

bool AudioClips::SetLength(const Asset& clip, float seconds) {
  // A source would divide its position by this length every frame; zero or NaN poisons it.
  if (!(seconds > 0.0f)) {
    Log::Error("AudioClips: clip '" + clip.id + "' cannot last " + std::to_string(seconds) + " s");
    return false;
  }
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.lengths[clip.id] = seconds;
  return true;
}

void AudioClips::Forget(const Asset& clip) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.lengths.erase(clip.id);
}

void AudioClips::Clear() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.lengths.clear();
}

}  // namespace cw
