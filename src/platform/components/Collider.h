#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Rigidbody;

// The shape of an object for the physics step. A trigger reports overlaps
// (OnTriggerEnter/Exit) and never pushes back; any other collider collides. Not registered
// itself: scene files name the concrete shapes. Enabled on an active object, a collider joins
// the engine's PhysicsWorld; its shape is read at the next physics step, so fields set in code
// right after AddComponent count. A change to the shape later on needs Refresh() (writes from
// scene files and the driver call it themselves).
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The body this collider moves with: the nearest Rigidbody on its object or above it.
  Rigidbody* attachedRigidbody() const;
  // Rebuilds the shape in the physics world from the current fields.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class C>
  static void ReflectCollider(TypeBuilder<C>& t) {
    t.template Field<bool>("isTrigger", &C::isTrigger, &C::Refresh);
  }
};

// What OnCollisionEnter hears about the other side of a contact.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  // This side's velocity minus the other side's at the first contact, world units per second.
  Vector3 relativeVelocity{0.0f, 0.0f, 0.0f};
  Vector3 point{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};  // pointing from the other side towards this one
};

}  // namespace cw
