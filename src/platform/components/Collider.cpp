/*
 * Keeps the physics world in step with a collider: enabling adds it, disabling removes it and
 * Refresh rebuilds its shape. Without a world, these calls do nothing.
 */
#include "platform/components/Collider.h"

#include "platform/components/Rigidbody.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

// Looked up on each call and not stored.
Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::Refresh() {
  if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->RefreshCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->RemoveCollider(*this);
}

}  // namespace cw
