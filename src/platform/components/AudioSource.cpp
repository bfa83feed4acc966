/*
 * Models the playback of a clip as two flags and a position. Play, Stop, Pause and UnPause change
 * them, and Update moves the position on until the clip's length makes it loop or stop. One-shots
 * leave that state alone and go into a bounded log that readers poll with their own cursors. The
 * global pause and the muted groups are shared by all sources.
 */
#include "platform/components/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/components/AudioClips.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

std::atomic<bool> gGlobalPause{false};

std::string OwnerName(const Component& c) {
  return c.gameObject() ? c.gameObject()->name() : std::string("?");
}

}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("group", &AudioSource::group)
      .Message(msg::Play, &AudioSource::Play)
      .Message(msg::Stop, &AudioSource::Stop)
      .Message(msg::Pause, &AudioSource::Pause)
      .Message(msg::UnPause, &AudioSource::UnPause);
}

void AudioSource::Play() {
  if (clip.empty()) {
    ReportMissing(*this, "clip to play", LogLevel::Warning);
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Pause() {
  // Ignored unless playing, so paused_ is never true while playing_ is false.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const Asset& oneShot, float volumeScale) {
  if (oneShot.empty()) {
    Log::Error("PlayOneShot on " + OwnerName(*this) + " was given no clip");
    return;
  }
  // A 65th entry pushes out the oldest, so a reader that falls further behind misses it.
  if (oneShots_.size() >= kOneShotLogLimit) oneShots_.erase(oneShots_.begin());
  static std::atomic<std::uint64_t> serials{0};
  // Serials start at 1, so a cursor of 0 sees the first one-shot too.
  oneShots_.push_back({oneShot, volumeScale, ++serials});
}

std::vector<OneShot> AudioSource::OneShotsSince(std::uint64_t* cursor) const {
  std::vector<OneShot> out;
  for (const OneShot& shot : oneShots_) {
    // With a cursor of 5 and serials 4, 7 and 9 in the log, 7 and 9 are returned and the cursor
    // ends at 9.
    if (shot.serial <= *cursor) continue;
    out.push_back(shot);
    *cursor = shot.serial;
  }
  return out;
}

void AudioSource::SetGroupMuted(std::string_view group, bool muted) {
  std::vector<std::string>& list = mutedGroups.get();
  auto at = std::find(list.begin(), list.end(), group);
  // A group is added only once, so a single erase is enough to unmute it.
  if (muted && at == list.end()) list.emplace_back(group);
  if (!muted && at != list.end()) list.erase(at);
}

bool AudioSource::GroupMuted(std::string_view group) {
  const std::vector<std::string>& list = mutedGroups.get();
  return std::find(list.begin(), list.end(), group) != list.end();
}

float AudioSource::audibleVolume() const {
  return mute || GroupMuted(group) ? 0.0f : std::max(0.0f, volume);
}

void AudioSource::SetGlobalPause(bool paused) {
  gGlobalPause.store(paused);
}

bool AudioSource::globalPaused() {
  return gGlobalPause.load();
}

void AudioSource::OnEnable() {
  // Runs at each enabling, so a source that OnDisable stopped starts again from 0. The empty test
  // avoids Play's warning.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// A negative pitch counts as 0: the position stands still and never runs backwards.
void AudioSource::Update() {
  if (!playing_ || paused_ || globalPaused()) return;
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  if (!engine) return;
  // Sound runs on the wall clock: a slowed or frozen game clock does not slow the speakers,
  // so the model follows real time just as the backend's sources will.
  time_ += engine->unscaledDeltaTime() * std::max(pitch, 0.0f);
  float length = AudioClips::Length(clip);
  if (time_ < length) return;
  if (loop) {
    // Keeps the overshoot: 2.5 s into a 2 s clip goes on at 0.5. The length is above 0, as
    // SetLength refuses others.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

}  // namespace cw
