#pragma once

#include <cstdint>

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
};

}  // namespace cw
