/*
 * Draws from one generator with a fixed seed, so the same calls in the same order repeat their
 * results in every run.
 */
#include "effects/DecorRandom.h"

#include <algorithm>
#include <random>

namespace cw {

namespace {
std::minstd_rand& Generator() {
  static std::minstd_rand generator(20261224u);
  return generator;
}
}  // namespace

float DecorRandom::Range(float a, float b) {
  float low = std::min(a, b), high = std::max(a, b);
  return std::uniform_real_distribution<float>(low, high)(Generator());
}

float DecorRandom::value() {
  return Range(0.0f, 1.0f);
}

}  // namespace cw
