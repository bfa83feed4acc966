#pragma once

#include <cstdint>
#include <string>

namespace cw {

// The one generator the whole game draws from, as the game assumes: reseeding it (a component
// does, and so does --seed) makes every later draw repeatable.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // An integer in min..max-1 (min when the range is empty).
  static int Range(int min, int max);
  // A float in min..max.
  static float Range(float min, float max);
  static float value();
  // The generator's whole state as text, and back: a replay starts from where a race did.
  // LoadState refuses text that is not a state and leaves the generator as it was.
  static std::string SaveState();
  static bool LoadState(const std::string& state);
  // Whether LoadState would take the text, without touching the generator.
  static bool IsState(const std::string& state);
};

}  // namespace cw
