#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;
class Rigidbody;

// The shape of an object for the physics step. A trigger reports overlaps
// (OnTriggerEnter/Exit) and never pushes back; any other collider collides. Not registered
// itself: scene files name the concrete shapes.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The body this collider moves with: the nearest Rigidbody on its object or above it.
  Rigidbody* attachedRigidbody() const;

 protected:
  template <class C>
  static void ReflectCollider(TypeBuilder<C>& t) {
    t.template Field<bool>("isTrigger", &C::isTrigger);
  }
};

// What OnCollisionEnter hears about the other side of a contact.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vector3 relativeVelocity{0.0f, 0.0f, 0.0f};
};

}  // namespace cw
