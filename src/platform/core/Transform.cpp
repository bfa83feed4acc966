/*
 * Computes world position, rotation, scale and matrix from the local values, and caches them with
 * a record of their inputs. A full check climbs to the root first, so parents are up to date
 * before their children. A recomputed transform takes a new stamp, which is how its children learn
 * that their cached values are stale. Setters change just the local fields and leave the cache to
 * notice at a later read.
 */
#include "platform/core/Transform.h"

#include <atomic>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace cw {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

namespace {
std::uint64_t NextStamp() {
  // Only the main thread and the background scene builder compute world values, on objects of
  // their own; the counter is shared, so it is atomic.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
bool Same(const T& a, const T& b) {
  // Bits are compared rather than values: a NaN matches itself and does not force a recompute at
  // each read, while 0.0 and -0.0 count as a change.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool Transform::Fresh(const Transform* p, const World* pw) const {
  const World& w = world_;
  return w.stamp != 0 && w.parent == p && (!pw || w.parentStamp == pw->stamp) &&
         Same(w.fromPosition, localPosition) && Same(w.fromRotation, localRotation) &&
         Same(w.fromScale, localScale);
}

const Transform::World& Transform::world() const {
  // Inside a read pass, the first read marks this transform as checked and later reads return here
  // without climbing the parents, so a local write during the pass would go unseen.
  if (pass_ != 0 && checkedInPass_ == pass_ && world_.stamp != 0) return world_;
  if (pass_ != 0) checkedInPass_ = pass_;
  const Transform* p = parent();
  const World* pw = p ? &p->world() : nullptr;
  if (Fresh(p, pw)) return world_;
  World& w = world_;
  w.parent = p;
  w.parentStamp = pw ? pw->stamp : 0;
  w.fromPosition = localPosition;
  w.fromRotation = localRotation;
  w.fromScale = localScale;
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(Matrix4(1.0f), localScale);
  w.matrix = pw ? pw->matrix * local : local;
  // With a parent at (10, 0, 0), unrotated and scaled by 2, a local position of (1, 0, 0) gives
  // (12, 0, 0).
  w.position = pw ? Vector3(pw->matrix * Vector4(localPosition, 1.0f)) : localPosition;
  w.rotation = pw ? pw->rotation * localRotation : localRotation;
  w.scale = pw ? pw->scale * localScale : localScale;
  w.haveInverse = false;
  w.stamp = NextStamp();
  return w;
}

Matrix4 Transform::localToWorldMatrix() const {
  return world().matrix;
}

Matrix4 Transform::worldToLocalMatrix() const {
  const World& w = world();
  // The inverse is worked out on first request and kept until world() recomputes and clears the
  // flag.
  if (!w.haveInverse) {
    world_.inverse = glm::inverse(w.matrix);
    world_.haveInverse = true;
  }
  return world_.inverse;
}

Vector3 Transform::position() const {
  return world().position;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return world().rotation;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

Vector3 Transform::lossyScale() const {
  return world().scale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

}  // namespace cw
