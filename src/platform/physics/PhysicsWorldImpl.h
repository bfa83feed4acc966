#pragma once

// What the physics world keeps behind PhysicsWorld, shared by the files that build its Bullet
// objects (PhysicsWorldBuilding.cpp), step it (PhysicsWorldStep.cpp) and answer for it
// (PhysicsWorld.cpp). Private to the physics room.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include "platform/base/Log.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/CapsuleCollider.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

namespace physicsworld_detail {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Both libraries store x, y, z, w and multiply the same way; the handedness of the world is
// only a reading of the axes, so rotations carry over unchanged.
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(Vector3 position, Quaternion rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// Broadphase groups of our own, so that the pairs nobody reports (static against static,
// kinematic against static, a fixed trigger against a fixed collider) are never even tested.
constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kMovingTrigger = 1 << 9;
constexpr int kStaticTrigger = 1 << 10;
constexpr int kAllGroups = kDynamic | kKinematic | kStatic | kMovingTrigger | kStaticTrigger;

inline int MaskOf(int group) {
  switch (group) {
    case kDynamic:
      return kAllGroups;
    case kKinematic:
      return kDynamic | kMovingTrigger | kStaticTrigger;
    case kStatic:
      return kDynamic | kMovingTrigger;
    case kMovingTrigger:
      return kAllGroups;
    case kStaticTrigger:
      return kDynamic | kKinematic | kMovingTrigger;
    default:
      return 0;
  }
}

// Colliders placed in one pass between rebuilds of the broadphase tree (see Reconcile).
constexpr std::size_t kRebalanceEvery = 1024;

// Collision objects tell which of our records they belong to through their user index.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// Overlap below this depth (negative: penetrating) counts; resting contacts hover near zero.
constexpr btScalar kTouchDistance = 0.01f;
constexpr btScalar kOverlapDistance = 0.0f;

inline bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
  if (glm::length(a - b) > 1e-4f) return false;
  return std::abs(glm::dot(qa, qb)) > 1.0f - 1e-6f;
}

inline std::string ClassOf(const Component& c) {
  return c.type() ? c.typeName() : std::string("component");
}

}  // namespace physicsworld_detail

// The world's records, named (not anonymous) because PhysicsWorld::Impl holds them.
namespace physics_records {

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  std::list<std::unique_ptr<ColliderEntry>>::iterator slot;  // its place in the world's list
  std::uint64_t id = 0;
  bool needsBuild = true;
  bool trigger = false;
  Rigidbody* owner = nullptr;  // the body it moves with, if any
  bool inCompound = false;     // a solid part of its owner's compound shape
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  Vector3 offset{0.0f, 0.0f, 0.0f};  // the shape's centre in the collider object's frame
  // A collider standing on its own: a static solid (a btRigidBody of mass 0, so the wheels of
  // vehicles can stand on it) or a trigger (a plain collision object).
  std::unique_ptr<btCollisionObject> object;
  Vector3 placedPosition{0.0f, 0.0f, 0.0f};
  Quaternion placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t placedStamp = 0;  // the world stamp of the transform it was placed from
  Vector3 builtScale{1.0f, 1.0f, 1.0f};
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::uint64_t id = 0;
  bool needsRebuild = true;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderEntry*> parts;  // the compound's children, in order
  // What the world last wrote to (or took from) the component, to tell game writes apart.
  Vector3 writtenPosition{0.0f, 0.0f, 0.0f};
  Quaternion writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 writtenVelocity{0.0f, 0.0f, 0.0f};
  Vector3 writtenAngular{0.0f, 0.0f, 0.0f};
  bool written = false;
  // The pose above is known (taken at a rebuild or written by a step), even before the first
  // step: a Transform set after a rebuild between steps is then a move by hand too.
  bool posed = false;
  // The component's settings the body was built with.
  float mass = -1.0f;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  Vector3 centerOfMass{0.0f, 0.0f, 0.0f};
  float dampingStep = 0.0f;
};

// Bullet casts rays at convex shapes by a convex sweep that loses its way on large boxes (a
// ground slab of a few hundred metres is enough to be off by centimetres or to miss outright),
// so rays meet lone boxes by the exact slab test here, and everything else through Bullet.
class PreciseRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  PreciseRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  virtual bool Accept(const btCollisionObject& object) const = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Accept(*o)) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    btScalar fraction;
    btVector3 normal;
    if (HitsBox(*o, &fraction, &normal) && fraction < boxFraction_) {
      boxFraction_ = fraction;
      boxNormal_ = normal;
      boxObject_ = o;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  // Folds the nearest box into the result, once the world's ray test is done.
  void Finish() {
    if (!boxObject_ || (hasHit() && m_closestHitFraction <= boxFraction_)) return;
    m_closestHitFraction = boxFraction_;
    m_collisionObject = boxObject_;
    m_hitNormalWorld = boxNormal_;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, boxFraction_);
    part = 0;
  }

  int part = 0;  // a compound's child, a mesh's triangle

 private:
  bool HitsBox(const btCollisionObject& o, btScalar* fraction, btVector3* normal) const {
    const auto* box = static_cast<const btBoxShape*>(o.getCollisionShape());
    btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform& pose = o.getWorldTransform();
    btVector3 from = pose.invXform(m_rayFromWorld);
    btVector3 d = pose.invXform(m_rayToWorld) - from;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < 1e-12f) {
        if (from[i] < -half[i] || from[i] > half[i]) return false;
        continue;
      }
      btScalar t1 = (-half[i] - from[i]) / d[i];
      btScalar t2 = (half[i] - from[i]) / d[i];
      btScalar s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > enter) {
        enter = t1;
        axis = i;
        side = s;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return false;
    }
    // A ray that starts inside the box does not see it, as with every other shape.
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    *fraction = enter;
    *normal = pose.getBasis() * local;
    return true;
  }

  mutable btScalar boxFraction_ = 2;
  mutable btVector3 boxNormal_{0, 1, 0};
  mutable const btCollisionObject* boxObject_ = nullptr;
};

// Wheel rays see solid ground only: never the car's own chassis, never a trigger.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* self)
      : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback : PreciseRay {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
          : PreciseRay(a, b), self_(self) {}
      bool Accept(const btCollisionObject& o) const override {
        return &o != self_ && o.hasContactResponse();
      }
      const btCollisionObject* self_;
    } callback(from, to, self_);
    world_->rayTest(from, to, callback);
    callback.Finish();
    if (!callback.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  btDynamicsWorld* world_;
  const btCollisionObject* self_;
};

struct VehicleEntry {
  Rigidbody* chassis = nullptr;
  std::vector<VehicleWheelSetup> setup;
  std::vector<VehicleWheelInput> inputs;
  std::vector<VehicleWheelState> states;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  const btRigidBody* builtFor = nullptr;
};

}  // namespace physics_records

using physics_records::BodyEntry;
using physics_records::ColliderEntry;
using physics_records::VehicleEntry;
using physics_records::WheelRaycaster;

namespace physicsworld_detail {

inline std::map<const Engine*, PhysicsWorld*>& Worlds() {
  static std::map<const Engine*, PhysicsWorld*> worlds;
  return worlds;
}

}  // namespace physicsworld_detail

using namespace physicsworld_detail;

struct PhysicsWorld::Impl {
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct ContactInfo {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normalOnB{0.0f, 1.0f, 0.0f};  // from the second side towards the first
  };

  Impl() { Build(); }

  void Build();

  // Once the last object has left (a scene unloaded), the next scene starts from a new world:
  // the broadphase's tree and pair order remember every object that ever joined, and with them
  // the order contacts are solved in, so the same scene played again (a replay) would drift
  // from the first time as soon as two cars touch.
  void AfreshWhenEmpty();

  ~Impl();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::uint64_t nextId = 1;
  // In joining order; a list, so that one leaving costs no shift of the others.
  std::list<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;  // in joining order
  std::unordered_map<const Collider*, ColliderEntry*> byCollider;
  std::unordered_map<const Rigidbody*, BodyEntry*> byBody;
  std::map<std::uint64_t, ColliderEntry*> byId;
  std::vector<std::unique_ptr<VehicleEntry>> vehicles;
  bool dirty = true;
  bool fresh = true;  // nothing has joined since the world was built
  float lastStep = 0.02f;

  std::set<PairKey> triggerPairs;
  std::set<PairKey> contactPairs;

  VehicleEntry* FindVehicle(const Rigidbody* chassis) const;

  // The body a collider moves with: the first body in the world on its object or the nearest
  // one above. `seen` keeps the answer per object for one pass, so that a pass over many
  // colliders on one object looks through that object's components once, not once each.
  using OwnerMemo = std::unordered_map<const GameObject*, Rigidbody*>;
  Rigidbody* OwnerOf(const GameObject* start, OwnerMemo& seen) const;

  void DropPairsOf(std::uint64_t id);

  void RemoveStandalone(ColliderEntry& e);

  // Takes a collider out of whatever it is built into; its owner is rebuilt at once, so no
  // compound ever points at a shape that is gone.
  void Detach(ColliderEntry& e);

  void EraseCollider(ColliderEntry* e);

  bool BuildShape(ColliderEntry& e, bool moving);

  void ColliderPose(const ColliderEntry& e, Vector3* position, Quaternion* rotation) const;

  void BuildStandalone(ColliderEntry& e);

  // The body's frame in Bullet: the object's pose moved to its centre of mass.
  static Vector3 BodyOrigin(const Rigidbody& rb);

  void EnsureBody(BodyEntry& b);

  void ApplySettings(BodyEntry& b, float step);

  void RebuildBody(BodyEntry& b);

  // What an insertion would have found for the objects that are not still pieces: every
  // overlap of their bounds, each kept or dropped by the pair cache's group filter.
  void PairMovingWithStill();

  // Bullet moves pieces that stay still from its tree of moving proxies to its tree of fixed
  // ones a step later, one insertion each; thousands piled in one place would make that tree a
  // list that each insertion walks down. Moved now, with the tree rebuilt as they go in, it
  // stays a tree. This is the step's own move (the same lists, the same fields), done early.
  void Settle(const std::vector<btBroadphaseProxy*>& still);

  void Reconcile();

  void SyncBodiesIn(float step);

  void SyncStandaloneIn();

  void BuildVehicle(VehicleEntry& v, BodyEntry& b);

  void SyncVehiclesIn(float step);

  Collider* ColliderOfObject(const btCollisionObject* o, int part = 0) const;

  ColliderEntry* EntryOfObject(const btCollisionObject* o, int part) const;

  void SyncBodiesOut();

  void SyncVehiclesOut();

  struct TriggerEvent {
    PairKey key;
  };
  struct ContactEvent {
    PairKey key;
    ContactInfo info;
  };

  // Reads the touching pairs of this step off Bullet's contact manifolds.
  void CollectPairs(std::set<PairKey>* triggers, std::map<PairKey, ContactInfo>* contacts) const;
};

}  // namespace cw
