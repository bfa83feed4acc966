/*
 * Stores only parent-relative position, rotation and scale, and works out world values on each
 * call by recursing up the owner's parents. Setters convert a world value against the parent's
 * state at that moment.
 */
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace cw {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

Matrix4 Transform::localToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation, with the parent's matrix last.
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(Matrix4(1.0f), localScale);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on each axis up the chain, or there is no inverse.
Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

// Multiplies per axis and ignores rotation: parent (2,1,1) and local (3,1,1) give (6,1,1) even if
// the child is turned.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // A target this close gives no usable direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

}  // namespace cw
