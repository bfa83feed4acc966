/*
 * Gathers pushes on a body between physics steps and answers questions about its motion. AddForce
 * and AddTorque fold four modes into two kinds of sum, lasting and instant, which wait in pending_
 * until ClearPending. Moves go to the object's Transform, and enabling or disabling adds the body
 * to the physics world or removes it.
 */
#include "platform/components/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

// Modes that ignore mass are multiplied by it here, so the sums hold plain forces and impulses.
// With mass 2, an Acceleration of (0, 3, 0) adds a force of (0, 6, 0).
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      pending_.force += force * mass;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.impulse += force * mass;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  // Accelerations and velocity changes about an axis scale by the mass alone, not the
  // inertia, which the physics step knows best; bodies here are near enough to uniform.
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      pending_.torque += torque * mass;
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularImpulse += torque * mass;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  // The torque is arm cross force: an arm of (1, 0, 0) and a force of (0, 10, 0) give (0, 0, 10).
  // A force through the centre of mass gives none. The same mode goes to both calls, so both are
  // scaled alike.
  AddTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
  if (Transform* t = transform()) t->SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (Transform* t = transform()) t->SetRotation(rotation);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Transform* t = transform();
  // The local offset is turned and moved with the object, but not scaled.
  return t ? t->position() + t->rotation() * centerOfMass : centerOfMass;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Spin adds to the body's velocity: turning at (0, 2, 0), a point at arm (1, 0, 0) gains (0, 0,
  // -2).
  return velocity + glm::cross(angularVelocity, worldPoint - worldCenterOfMass());
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->RemoveBody(*this);
}

}  // namespace cw
