#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace cw {

// A body the physics step moves. Until the physics backend drives it, velocity and
// angularVelocity are plain state that game code and tests can read and write.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vector3 centerOfMass{0.0f, 0.0f, 0.0f};     // local to the object
  Vector3 velocity{0.0f, 0.0f, 0.0f};         // world units per second
  Vector3 angularVelocity{0.0f, 0.0f, 0.0f};  // radians per second, world axes

  static void Reflect(TypeBuilder<Rigidbody>& t);
};

}  // namespace cw
