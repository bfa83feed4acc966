#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Drives a scrolling material: counts a timer up (or down) and hands it to the material.
class SetScrollSpeed : public Component {
 public:
  bool flipDirection = false;
  float speed = 0.0f;
  float timer = 0.0f;

  void Update() override;

  static void Reflect(TypeBuilder<SetScrollSpeed>& t);
};

}  // namespace cw
