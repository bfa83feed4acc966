#pragma once

#include <cstdint>

#include "platform/base/Math.h"

namespace cw {

class GameObject;

// Position, rotation and scale of one object relative to its parent. World values are computed
// from the parent chain on demand and kept until the local values or the parent's world values
// change: most objects never move, and a race reads the same waypoints and colliders every step.
// The local values stay plain fields, so the cache checks them by value at each read.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition = {0, 0, 0};
  Quaternion localRotation = math::Identity();
  Vector3 localScale = {1, 1, 1};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(math::Euler(degrees)); }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation = math::Euler(degrees); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  // While one is alive on a thread, nothing on that thread writes a transform: each world value
  // that thread reads is checked against its local values once, however many children share
  // the parents above it. The physics sync places hundreds of colliders under a few parents.
  class ReadPass {
   public:
    ReadPass() : outer_(pass_) { pass_ = ++passes_; }
    ~ReadPass() { pass_ = outer_; }
    ReadPass(const ReadPass&) = delete;
    ReadPass& operator=(const ReadPass&) = delete;

   private:
    std::uint64_t outer_;
  };

  // Changes whenever any world value of this transform may have changed; never 0.
  std::uint64_t worldStamp() const { return world().stamp; }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return glm::inverse(rotation()) * world;
  }

  void Translate(Vector3 delta) { localPosition += delta; }
  // Rotation in degrees about the object's own axes.
  void Rotate(Vector3 eulerDegrees) { localRotation = localRotation * math::Euler(eulerDegrees); }
  void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});

 private:
  // World values and what they were made from: the local values bit for bit, the parent and
  // the stamp of the parent's own world values. Stamps are unique across all transforms.
  struct World {
    std::uint64_t stamp = 0;  // 0: never computed
    const Transform* parent = nullptr;
    std::uint64_t parentStamp = 0;
    Vector3 fromPosition{0};
    Quaternion fromRotation = math::Identity();
    Vector3 fromScale{0};
    Matrix4 matrix{1.0f};
    Vector3 position{0};
    Quaternion rotation = math::Identity();
    Vector3 scale{1};
    bool haveInverse = false;
    Matrix4 inverse{1.0f};
  };
  const World& world() const;
  bool Fresh(const Transform* p, const World* pw) const;

  static inline thread_local std::uint64_t pass_ = 0;  // 0: no read pass on this thread
  static inline thread_local std::uint64_t passes_ = 0;
  GameObject* owner_;
  mutable World world_;
  mutable std::uint64_t checkedInPass_ = 0;
};

}  // namespace cw
