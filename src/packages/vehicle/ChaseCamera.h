#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Follows a car from behind and above. It moves its own object (the camera rig's root, or the
// camera itself) in LateUpdate, after the car has moved, easing towards the place behind the
// car so that turns and bumps are smoothed out.
class ChaseCamera : public Component {
 public:
  GameObject* target = nullptr;     // the car; the object tagged "Player" when left empty
  float TPSDistance = 6.12f;        // how far behind the car
  float TPSHeight = 2.2f;           // how far above it
  float TPSLookHeight = 1.0f;       // the point looked at, above the car's origin
  float TPSHeightDamping = 3.0f;    // how quickly the height follows, per second
  float TPSRotationDamping = 3.5f;  // how quickly the heading follows, per second

  // Puts the view behind the target at once (after a reset or at the start).
  void Snap();

  void LateUpdate() override;

  static void Reflect(TypeBuilder<ChaseCamera>& t);

 protected:
  // Places the view for this frame; LateUpdate calls it.
  void Follow(float dt);

 private:
  GameObject* FindTarget();

  bool placed_ = false;
  float yaw_ = 0.0f;  // degrees
  float height_ = 0.0f;
};

}  // namespace cw
