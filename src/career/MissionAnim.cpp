/*
 * Starts a named animation clip at a configured speed on the object's Animation.
 */
#include "career/MissionAnim.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"

namespace cw {

void MissionAnim::Reflect(TypeBuilder<MissionAnim>& t) {
  t.Requires<Animation>();
  t.Field("Anim", &MissionAnim::Anim).Field("Speed", &MissionAnim::Speed);
}

void MissionAnim::StartMissionAnim() {
  auto* animation = GetComponent<Animation>();
  if (!animation) return;
  // The speed is set before playing so that the clip runs at it from the start.
  if (AnimationState* state = animation->State(Anim)) state->speed = Speed;
  animation->Play(Anim);
}

}  // namespace cw
