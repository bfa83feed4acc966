/*
 * Plays the named clip after a delay on each enable, and on ReverseAnim rewinds it and switches
 * the object off. Both routines do without the clip's state if it is not found.
 */
#include "effects/AnimSpeed1.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void AnimSpeed1::Reflect(TypeBuilder<AnimSpeed1>& t) {
  t.Requires<Animation>();
  t.Field("Anim", &AnimSpeed1::Anim)
      .Field("Speed", &AnimSpeed1::Speed)
      .Field("myDelay", &AnimSpeed1::myDelay)
      .Message(msg::ReverseAnim, &AnimSpeed1::ReverseAnim)
      .Method("AnimateNow", &AnimSpeed1::AnimateNow);
}

void AnimSpeed1::OnEnable() {
  StartRoutine(AnimateNow());
}

Routine AnimSpeed1::AnimateNow() {
  co_await WaitForSeconds{myDelay};
  auto* animation = GetComponent<Animation>();
  if (!animation) co_return;
  if (AnimationState* state = animation->State(Anim)) state->speed = Speed;
  animation->Play(Anim);
}

Routine AnimSpeed1::ReverseAnim() {
  auto* animation = GetComponent<Animation>();
  if (!animation) co_return;
  float length = 0.0f;
  if (AnimationState* state = animation->State(Anim)) {
    // Running backwards has to begin at the end of the clip; from time 0 there would be nothing
    // left to rewind.
    state->SetNormalizedTime(1.0f);
    state->speed = Speed * -2.0f;
    length = state->length();
  }
  animation->Play(Anim);
  // With Speed 1, a 2-second clip is back after 1 second and the object hides after 2.
  co_await WaitForSeconds{length};
  gameObject()->SetActive(false);
}

}  // namespace cw
