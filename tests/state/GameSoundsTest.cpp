#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "state/GameSounds.h"

namespace cw {
namespace {

// FNV-1a over the samples' little-endian bytes.
std::uint64_t Checksum(const std::vector<std::int16_t>& samples) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int16_t s : samples) {
    auto u = static_cast<std::uint16_t>(s);
    for (int b = 0; b < 2; ++b) {
      h ^= (u >> (8 * b)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

struct Recorded {
  const char* name;
  std::size_t samples;
  bool seamless;
  std::uint64_t checksum;
};

// Every game sound as it was heard when the sounds were first made in the engine, taken from
// those builds' samples: a recipe that drifts by one sample value fails here.
TEST(GameSoundsTest, EveryClipSoundsExactlyAsItAlwaysHas) {
  RegisterGameSounds();
  const Recorded recorded[] = {
      {"engine", 22050, true, 0x03d14ad337303794ull},
      {"click", 1323, false, 0x9b785e25a0bb899dull},
      {"purchase", 19845, false, 0xb9cea0e09f0b7a08ull},
      {"crash", 26460, false, 0xfe6824d784b85cd2ull},
      {"nitro", 24255, false, 0xa967c67511390e25ull},
      {"pickup", 10143, false, 0xc5901d4812a3c3ddull},
      {"beep", 5512, false, 0x14c1626629eb628dull},
      {"go", 13230, false, 0x0f1772d5cbfad2d0ull},
      {"final-lap", 37485, false, 0x9095d8fd781ed5c9ull},
      {"police-radio", 33075, false, 0x0bcc5d38d3dfee07ull},
      {"menu-music", 176400, true, 0x043bd73b308436a7ull},
      {"race-music", 176400, true, 0xd598f67463d82f87ull},
  };
  for (const Recorded& r : recorded) {
    bool known = false;
    ClipData c = SynthesizeClip(std::string("audio/") + r.name, &known);
    ASSERT_TRUE(known) << r.name;
    EXPECT_EQ(c.sampleRate, 22050) << r.name;
    EXPECT_EQ(c.samples.size(), r.samples) << r.name;
    EXPECT_EQ(c.seamless, r.seamless) << r.name;
    EXPECT_EQ(Checksum(c.samples), r.checksum) << r.name;
  }
  std::vector<std::string> names = ClipNames();
  for (const Recorded& r : recorded)
    EXPECT_NE(std::find(names.begin(), names.end(), r.name), names.end()) << r.name;
}

// Made sounds: loud enough to hear, never clipped, loops that wrap without a click and
// one-shots that end in silence rather than a cut.
TEST(GameSoundsTest, EveryClipIsCleanAtItsEdges) {
  RegisterGameSounds();
  for (const std::string& name : ClipNames()) {
    bool known = false;
    ClipData c = SynthesizeClip("audio/" + name, &known);
    ASSERT_TRUE(known) << name;
    ASSERT_GT(c.samples.size(), 100u) << name;
    int peak = 0, step = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(c.samples[i])));
      if (i > 0) step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
    }
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " is clipped";
    int wrap = std::abs(c.samples.front() - c.samples.back());
    if (c.seamless) {
      EXPECT_LE(wrap, step) << name << " jumps where the loop wraps";
    } else {
      EXPECT_LT(std::abs(c.samples.back()), 330) << name << " is cut off while sounding";
    }
  }
  EXPECT_TRUE(SynthesizeClip("audio/engine").seamless);
}

}  // namespace
}  // namespace cw
