/*
 * Turns the clock's millisecond into a delay, waits it out in a routine, then plays the sound.
 */
#include "settings/AudioOffset.h"
#include "platform/core/GameObject.h"

#include <chrono>
#include <random>

#include "platform/components/AudioSource.h"

namespace cw {

void AudioOffset::Reflect(TypeBuilder<AudioOffset>& t) {
  t.Requires<AudioSource>();
}

float AudioOffset::DelayFor(std::uint32_t seed) {
  std::minstd_rand generator(seed + 1);  // minstd takes no seed of 0
  return std::uniform_real_distribution<float>(0.0f, kMaxDelay)(generator);
}

void AudioOffset::Start() {
  using namespace std::chrono;
  auto now = system_clock::now().time_since_epoch();
  // The remainder is 0 to 999, so the generator's seed runs from 1 to 1000.
  auto millisecond = static_cast<std::uint32_t>(duration_cast<milliseconds>(now).count() % 1000);
  StartRoutine(PlayLater(DelayFor(millisecond)));
}

Routine AudioOffset::PlayLater(float delay) {
  co_await WaitForSeconds{delay};
  // Looked up after the wait, so no pointer is held across it.
  auto* source = GetComponent<AudioSource>();
  if (!source) co_return;
  source->Play();
}

}  // namespace cw
