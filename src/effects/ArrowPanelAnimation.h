#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A panel of chevrons that run sideways: scrolls its texture with the game clock.
class ArrowPanelAnimation : public Component {
 public:
  bool StartAnimation = false;
  float AnimationSpeed = 1.0f;
  bool ToLeft = false;
  float offset = 0.0f;

  void FixedUpdate() override;

  static void Reflect(TypeBuilder<ArrowPanelAnimation>& t);
};

}  // namespace cw
