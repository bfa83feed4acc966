#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// How AddForce and AddTorque read their vector: a force (newtons) or an acceleration acts over
// the next physics step; an impulse or a velocity change acts at once in it.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body the physics step moves. With a PhysicsWorld installed it is simulated: enabled on an
// active object it joins the world with the colliders on its object and below it (down to the
// next Rigidbody), and `velocity` / `angularVelocity` are read back after every step, so a
// write to them between steps is what the next step starts from. Without a world they are plain
// state that game code and tests can read and write.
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

  // Forces wait for the next physics step; several calls add up.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force on the centre of mass plus the torque it makes there.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // Moves the body to a world position or rotation. A kinematic body travels there in the next
  // step (pushing what is in its way), a dynamic one is put there, keeping its velocity.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  Vector3 worldCenterOfMass() const;
  // The velocity of a world point that moves with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // What the next step is to apply, in world axes, and its clearing by the physics step.
  struct Pending {
    Vector3 force{0.0f, 0.0f, 0.0f};
    Vector3 torque{0.0f, 0.0f, 0.0f};
    Vector3 impulse{0.0f, 0.0f, 0.0f};
    Vector3 angularImpulse{0.0f, 0.0f, 0.0f};
    bool any = false;
  };
  const Pending& pending() const { return pending_; }
  void ClearPending() { pending_ = {}; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  Pending pending_;
};

}  // namespace cw
