#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Starts the looping sound on its object after a delay of 0 to 1.5 s, so that several loops
// of one scene do not beat in step. The delay comes from a generator of its own seeded with
// the millisecond of the time of day (two created in the same millisecond wait alike); the
// game's shared generator is left alone, so a seeded run stays repeatable.
class AudioOffset : public Component {
 public:
  static constexpr float kMaxDelay = 1.5f;

  void Start() override;
  Routine PlayLater(float delay);

  // The delay a seed gives.
  static float DelayFor(std::uint32_t seed);

  static void Reflect(TypeBuilder<AudioOffset>& t);
};

}  // namespace cw
