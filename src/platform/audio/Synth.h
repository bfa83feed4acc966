#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cw {

// A sound made in code: 16-bit mono PCM.
struct ClipData {
  std::vector<std::int16_t> samples;
  int sampleRate = 22050;
  // Made to be looped: its last sample runs into its first without a jump.
  bool seamless = false;
  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                          : 0.0f;
  }
};

// The clip of an asset name: "audio/engine", "audio/click", "audio/purchase", "audio/crash",
// "audio/nitro", "audio/pickup", "audio/beep", "audio/go", "audio/final-lap",
// "audio/police-radio", "audio/menu-music", "audio/race-music". Unknown names give a short
// silence and `known` false.
ClipData SynthesizeClip(const std::string& assetId, bool* known = nullptr);

// The names SynthesizeClip() knows, without the "audio/" kind.
const std::vector<std::string>& ClipNames();

}  // namespace cw
