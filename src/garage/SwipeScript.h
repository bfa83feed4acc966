#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Spins its object in its own plane (about its forward axis) while a finger is down on the
// screen, by the finger's travel: the showroom's turntable under a touch swipe.
class SwipeScript : public Component {
 public:
  float speed = 10.0f;  // degrees per unit of pointer axis
  GameObject* TouchArea = nullptr;

  void Update() override;
  // One frame's turn for axis movements mx and my.
  void Spin(float mx, float my);

  static void Reflect(TypeBuilder<SwipeScript>& t);
};

}  // namespace cw
