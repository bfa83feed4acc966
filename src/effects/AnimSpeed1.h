#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A menu piece that plays its clip a little after it is shown, and can run it back and hide.
class AnimSpeed1 : public Component {
 public:
  std::string Anim;
  float Speed = 0.0f;
  float myDelay = 0.0f;

  void OnEnable() override;
  Routine AnimateNow();
  // Runs the clip back at double speed from its end, then hides the object once the clip's
  // own length has passed.
  Routine ReverseAnim();

  static void Reflect(TypeBuilder<AnimSpeed1>& t);
};

}  // namespace cw
