/*
 * Serves every draw from one shared Mersenne Twister, so the order of calls decides each result,
 * and moves its state in and out as text through the engine's stream operators.
 */
#include "platform/base/Random.h"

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
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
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

namespace {
bool ReadState(const std::string& state, std::mt19937* out) {
  std::istringstream in(state);
  in >> *out;
  if (in.fail()) return false;
  in >> std::ws;
  // Trailing whitespace has been skipped, so anything still left makes the text invalid.
  return in.eof();
}
}  // namespace

bool Random::LoadState(const std::string& state) {
  std::mt19937 read;
  // Parsing into a local engine keeps a refused text from disturbing the shared one.
  if (!ReadState(state, &read)) return false;
  Generator() = read;
  return true;
}

bool Random::IsState(const std::string& state) {
  std::mt19937 read;
  return ReadState(state, &read);
}

}  // namespace cw
