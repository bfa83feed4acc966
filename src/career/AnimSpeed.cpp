/*
 * Starts a named clip at a chosen speed, but only once another component has set isAvailable.
 */
#include "career/AnimSpeed.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"

namespace cw {

void AnimSpeed::Reflect(TypeBuilder<AnimSpeed>& t) {
  t.Requires<Animation>();
  t.Field("Anim", &AnimSpeed::Anim)
      .Field("Speed", &AnimSpeed::Speed)
      .Field("isAvailable", &AnimSpeed::isAvailable);
}

void AnimSpeed::StartAnim() {
  if (!isAvailable) return;
  auto* animation = GetComponent<Animation>();
  if (!animation) return;
  // Without a state for the clip the speed is skipped, yet Play is still called.
  if (AnimationState* state = animation->State(Anim)) state->speed = Speed;
  animation->Play(Anim);
}

}  // namespace cw
