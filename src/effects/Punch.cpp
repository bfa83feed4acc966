/*
 * Raises an animator bool when a collider leaves the trigger, then polls in Update and lowers it
 * once the hit state is current.
 */
#include "effects/Punch.h"

#include "platform/components/Animator.h"
#include "platform/core/GameObject.h"

namespace cw {

void Punch::Reflect(TypeBuilder<Punch>& t) {
  t.Requires<Animator>();
  t.Field("anim", &Punch::anim)
      .Field("hitState", &Punch::hitState)
      .Field("doPunchBool", &Punch::doPunchBool);
}

void Punch::Awake() {
  anim = GetComponent<Animator>();
  // Both names are hashed once here, so Update compares plain integers.
  hitState = Animator::StringToHash("Base Layer.Hit");
  doPunchBool = Animator::StringToHash("DoPunch");
}

void Punch::OnTriggerExit(Collider&) {
  if (anim) anim->SetBool(doPunchBool, true);
}

void Punch::Update() {
  if (anim && anim->currentStateFullPathHash() == hitState) anim->SetBool(doPunchBool, false);
}

}  // namespace cw
