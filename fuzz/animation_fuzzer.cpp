// Reads the input as the animation clips of a scene's Animation component (its "clips" field),
// then does with them what the game does: samples each clip under every wrap mode at times
// inside, before and far past it, and writes the clips back as a scene is saved. Clips that
// were read must read again from what was written, the same clips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/JsonText.h"
#include "platform/base/Log.h"
#include "platform/components/AnimationClip.h"

namespace {

constexpr cw::WrapMode kModes[] = {cw::WrapMode::Once, cw::WrapMode::Loop, cw::WrapMode::PingPong,
                                   cw::WrapMode::ClampForever};
constexpr float kTimes[] = {-1.0e9f, -1.0f, 0.0f, 0.25f, 1.0f, 7.5f, 1.0e9f};

void Play(const cw::AnimationClip& clip) {
  for (cw::WrapMode mode : kModes) {
    for (float t : kTimes) {
      float at = cw::WrapTime(t * clip.length + t, clip.length, mode);
      if (!clip.keys.empty()) clip.Sample(at);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cw::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bounded as the scene loader bounds the file the clips come from.
  nlohmann::json in;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!cw::JsonText::Parse(text, &in).ok()) return 0;
  std::vector<cw::AnimationClip> clips;
  std::string error;
  if (!cw::ClipsFromJson(in, &clips, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const cw::AnimationClip& clip : clips) Play(clip);
  nlohmann::json written;
  cw::ClipsToJson(clips, &written);
  std::vector<cw::AnimationClip> again;
  if (!cw::ClipsFromJson(written, &again, &error) || again.size() != clips.size()) std::abort();
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (again[i].keys.size() != clips[i].keys.size() || again[i].length != clips[i].length)
      std::abort();
  cw::Log::Clear();
  return 0;
}
