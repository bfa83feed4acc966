#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A camera that circles a car at 30 degrees a second, easing down to a low view.
class CarCamAround : public Component {
 public:
  GameObject* target = nullptr;
  float distance = 5.0f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;  // kept for the scenes; the circling needs no damping
  float wantedRotationAngle = 0.0f;
  float rot = 0.0f;

  void LateUpdate() override;

  static void Reflect(TypeBuilder<CarCamAround>& t);
};

}  // namespace cw
