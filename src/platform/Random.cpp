/*
 * Keeps one process-wide Mersenne Twister behind every draw, so seeding it or loading a saved
 * state fixes the sequence that follows.
 */
#include "platform/Random.h"

#include <random>
#include <sstream>

namespace cw {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Both ends are inclusive here, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(Generator());
}

float Random::value() {
  return Range(0.0f, 1.0f);
}

std::string Random::SaveState() {
  std::ostringstream out;
  out << Generator();
  return out.str();
}

bool Random::LoadState(const std::string& state) {
  std::istringstream in(state);
  // Parsed into a separate generator so bad text leaves the running one untouched.
  std::mt19937 read;
  in >> read;
  if (in.fail()) return false;
  in >> std::ws;
  // Trailing whitespace is accepted; anything else after the state rejects it.
  if (!in.eof()) return false;
  Generator() = read;
  return true;
}

}  // namespace cw
