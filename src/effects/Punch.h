#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Animator;

// A figure that throws a punch at whatever has just left its reach: the animator's "DoPunch"
// is raised on the way out and lowered once the hit is being played.
class Punch : public Component {
 public:
  Animator* anim = nullptr;
  int hitState = 0;
  int doPunchBool = 0;

  void Awake() override;
  void Update() override;
  void OnTriggerExit(Collider& other) override;

  static void Reflect(TypeBuilder<Punch>& t);
};

}  // namespace cw
