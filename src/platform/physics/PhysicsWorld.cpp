#include "platform/physics/PhysicsWorld.h"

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

namespace cw {

namespace {

btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Both libraries store x, y, z, w and multiply the same way; the handedness of the world is
// only a reading of the axes, so rotations carry over unchanged.
btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(Vector3 position, Quaternion rotation) {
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

int MaskOf(int group) {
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

bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
  if (glm::length(a - b) > 1e-4f) return false;
  return std::abs(glm::dot(qa, qb)) > 1.0f - 1e-6f;
}

std::string ClassOf(const Component& c) {
  return c.type() ? c.typeName() : std::string("component");
}

}  // namespace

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

namespace {

std::map<const Engine*, PhysicsWorld*>& Worlds() {
  static std::map<const Engine*, PhysicsWorld*> worlds;
  return worlds;
}

}  // namespace

struct PhysicsWorld::Impl {
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct ContactInfo {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normalOnB{0.0f, 1.0f, 0.0f};  // from the second side towards the first
  };

  Impl() { Build(); }

  void Build() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    // Bounds are recomputed only for objects that can move by themselves; a static collider's
    // are refreshed when the game moves it (SyncStandaloneIn), so a track's hundreds of road
    // and barrier pieces cost nothing per step.
    world->setForceUpdateAllAabbs(false);
  }

  // Once the last object has left (a scene unloaded), the next scene starts from a new world:
  // the broadphase's tree and pair order remember every object that ever joined, and with them
  // the order contacts are solved in, so the same scene played again (a replay) would drift
  // from the first time as soon as two cars touch.
  void AfreshWhenEmpty() {
    if (fresh || !colliders.empty() || !bodies.empty() || !vehicles.empty()) return;
    btVector3 gravity = world->getGravity();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
    Build();
    world->setGravity(gravity);
    triggerPairs.clear();
    contactPairs.clear();
    fresh = true;
  }

  ~Impl() {
    vehicles.clear();
    for (auto& c : colliders)
      if (c->object) world->removeCollisionObject(c->object.get());
    for (auto& b : bodies)
      if (b->inWorld) world->removeRigidBody(b->body.get());
    world.reset();
    colliders.clear();
    bodies.clear();
  }

  // ---- records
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

  // ---- membership
  VehicleEntry* FindVehicle(const Rigidbody* chassis) const {
    for (const auto& v : vehicles)
      if (v->chassis == chassis) return v.get();
    return nullptr;
  }

  // The body a collider moves with: the first body in the world on its object or the nearest
  // one above. `seen` keeps the answer per object for one pass, so that a pass over many
  // colliders on one object looks through that object's components once, not once each.
  using OwnerMemo = std::unordered_map<const GameObject*, Rigidbody*>;
  Rigidbody* OwnerOf(const GameObject* start, OwnerMemo& seen) const {
    std::vector<const GameObject*> asked;
    Rigidbody* owner = nullptr;
    for (const GameObject* o = start; o && !owner; o = o->parent()) {
      if (auto it = seen.find(o); it != seen.end()) {
        owner = it->second;
        break;
      }
      asked.push_back(o);
      for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
        if (byBody.count(rb)) {
          owner = rb;
          break;
        }
      }
    }
    for (const GameObject* o : asked) seen.emplace(o, owner);
    return owner;
  }

  void DropPairsOf(std::uint64_t id) {
    std::erase_if(triggerPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
    std::erase_if(contactPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
  }

  void RemoveStandalone(ColliderEntry& e) {
    if (!e.object) return;
    world->removeCollisionObject(e.object.get());
    e.object.reset();
  }

  // Takes a collider out of whatever it is built into; its owner is rebuilt at once, so no
  // compound ever points at a shape that is gone.
  void Detach(ColliderEntry& e) {
    RemoveStandalone(e);
    if (e.inCompound) {
      auto it = byBody.find(e.owner);
      if (it != byBody.end()) {
        BodyEntry& b = *it->second;
        std::erase(b.parts, &e);
        RebuildBody(b);
      }
      e.inCompound = false;
    }
    e.owner = nullptr;
  }

  void EraseCollider(ColliderEntry* e) {
    byCollider.erase(e->collider);
    byId.erase(e->id);
    DropPairsOf(e->id);
    colliders.erase(e->slot);
  }

  // ---- building
  bool BuildShape(ColliderEntry& e, bool moving) {
    e.shape.reset();
    e.triangles.reset();
    e.offset = Vector3(0.0f);
    Collider& c = *e.collider;
    Vector3 scale = glm::abs(c.transform()->lossyScale());
    e.builtScale = scale;
    auto atLeast = [](float v) { return std::max(v, 1e-3f); };
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
      Vector3 half = glm::abs(box->size) * scale * 0.5f;
      e.shape = std::make_unique<btBoxShape>(
          btVector3(atLeast(half.x), atLeast(half.y), atLeast(half.z)));
      e.offset = box->center * scale;
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
      float s = std::max({scale.x, scale.y, scale.z});
      e.shape = std::make_unique<btSphereShape>(atLeast(std::abs(sphere->radius) * s));
      e.offset = sphere->center * scale;
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
      int axis = std::clamp(capsule->direction, 0, 2);
      float along = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float radius = atLeast(std::abs(capsule->radius) * across);
      float cylinder = std::max(0.0f, std::abs(capsule->height) * along - 2.0f * radius);
      if (axis == 0) {
        e.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      } else if (axis == 1) {
        e.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      } else {
        e.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      }
      e.offset = capsule->center * scale;
    } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
      std::vector<Vector3> points = meshCollider->ResolveTriangles();
      if (points.size() < 3) {
        ReportMissing(c, "triangles", LogLevel::Warning);
        return false;
      }
      if (moving || meshCollider->convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 p : points) hull->addPoint(ToBt(p * scale), false);
        hull->recalcLocalAabb();
        e.shape = std::move(hull);
      } else {
        e.triangles = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
          e.triangles->addTriangle(ToBt(points[i] * scale), ToBt(points[i + 1] * scale),
                                   ToBt(points[i + 2] * scale), false);
        }
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.triangles.get(), true);
      }
    } else {
      Log::Warning("The physics has no shape for " + ClassOf(c) + " on " + c.gameObject()->path());
      return false;
    }
    return true;
  }

  void ColliderPose(const ColliderEntry& e, Vector3* position, Quaternion* rotation) const {
    const Transform& t = *e.collider->transform();
    Quaternion r = t.rotation();
    *position = t.position() + r * e.offset;
    *rotation = r;
  }

  void BuildStandalone(ColliderEntry& e) {
    Vector3 p;
    Quaternion r;
    ColliderPose(e, &p, &r);
    int group;
    if (e.trigger) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(e.shape.get());
      int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (e.owner) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
        group = kMovingTrigger;
      } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = kStaticTrigger;
      }
      object->setCollisionFlags(flags);
      e.object = std::move(object);
    } else {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get());
      info.m_friction = 0.8f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      e.object = std::move(body);
      group = kStatic;
    }
    e.object->setWorldTransform(Pose(p, r));
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    e.object->setUserIndex(kColliderTag);
    e.object->setUserPointer(&e);
    e.placedPosition = p;
    e.placedRotation = r;
    e.placedStamp = e.collider->transform()->worldStamp();
    // Static pieces sleep, as Bullet's own static bodies do: they never move by themselves and
    // still meet every body that is awake.
    if (group == kStatic || group == kStaticTrigger) e.object->setActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(e.object.get(), group, MaskOf(group));
  }

  // The body's frame in Bullet: the object's pose moved to its centre of mass.
  static Vector3 BodyOrigin(const Rigidbody& rb) {
    const Transform& t = *rb.transform();
    return t.position() + t.rotation() * rb.centerOfMass;
  }

  void EnsureBody(BodyEntry& b) {
    if (b.body) return;
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get(), btVector3(1, 1, 1));
    info.m_friction = 0.8f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
  }

  void ApplySettings(BodyEntry& b, float step) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.isKinematic = rb.isKinematic;
    b.centerOfMass = rb.centerOfMass;
    b.dampingStep = step;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags);
      float mass = std::max(rb.mass, 1e-4f);
      btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
      if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      if (body.getActivationState() == DISABLE_DEACTIVATION &&
          !FindVehicle(b.rb))  // vehicles keep their chassis awake
        body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    // The component's drag takes a share of the speed every step (v / (1 + drag * dt)), which
    // Bullet's damping, a factor per second, reproduces exactly for the step in use.
    auto damping = [step](float drag) {
      if (drag <= 0.0f || step <= 0.0f) return 0.0f;
      float perStep = 1.0f / (1.0f + drag * step);
      return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    if (rb.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world->getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void RebuildBody(BodyEntry& b) {
    EnsureBody(b);
    bool keepVelocity = b.inWorld;
    btVector3 linear = b.body->getLinearVelocity();
    btVector3 angular = b.body->getAngularVelocity();
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    Rigidbody& rb = *b.rb;
    const Transform& t = *rb.transform();
    Quaternion bodyRotation = t.rotation();
    Vector3 bodyPosition = t.position();
    Quaternion inverse = glm::inverse(bodyRotation);
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    std::sort(b.parts.begin(), b.parts.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
    for (ColliderEntry* part : b.parts) {
      const Transform& ct = *part->collider->transform();
      Quaternion rel = inverse * ct.rotation();
      Vector3 at = inverse * (ct.position() - bodyPosition) + rel * part->offset - rb.centerOfMass;
      b.compound->addChildShape(Pose(at, rel), part->shape.get());
    }
    b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                              : static_cast<btCollisionShape*>(b.compound.get()));
    ApplySettings(b, lastStep);
    b.body->setWorldTransform(Pose(BodyOrigin(rb), bodyRotation));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    // A query between steps may rebuild the body; game code may still move it before the step.
    b.writtenPosition = bodyPosition;
    b.writtenRotation = bodyRotation;
    b.posed = true;
    if (keepVelocity) {
      b.body->setLinearVelocity(linear);
      b.body->setAngularVelocity(angular);
    } else {
      b.body->setLinearVelocity(ToBt(rb.velocity));
      b.body->setAngularVelocity(ToBt(rb.angularVelocity));
    }
    int group = rb.isKinematic ? kKinematic : kDynamic;
    // A body with nothing to collide with still falls and turns, but pairs with nothing.
    int mask = b.parts.empty() ? 0 : MaskOf(group);
    world->addRigidBody(b.body.get(), group, mask);
    b.body->activate(true);
    b.inWorld = true;
    b.needsRebuild = false;
    b.written = false;
    if (VehicleEntry* v = FindVehicle(b.rb)) v->builtFor = nullptr;
  }

  // What an insertion would have found for the objects that are not still pieces: every
  // overlap of their bounds, each kept or dropped by the pair cache's group filter.
  void PairMovingWithStill() {
    broadphase->m_deferedcollide = false;
    struct Pairing : btBroadphaseAabbCallback {
      btBroadphaseProxy* self = nullptr;
      btOverlappingPairCache* pairs = nullptr;
      bool process(const btBroadphaseProxy* other) override {
        if (other != self) pairs->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
        return true;
      }
    } pairing;
    pairing.pairs = broadphase->getOverlappingPairCache();
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
      if (!proxy) continue;
      int group = proxy->m_collisionFilterGroup;
      if (group == kStatic || group == kStaticTrigger) continue;
      pairing.self = proxy;
      broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, pairing);
    }
  }

  // Bullet moves pieces that stay still from its tree of moving proxies to its tree of fixed
  // ones a step later, one insertion each; thousands piled in one place would make that tree a
  // list that each insertion walks down. Moved now, with the tree rebuilt as they go in, it
  // stays a tree. This is the step's own move (the same lists, the same fields), done early.
  void Settle(const std::vector<btBroadphaseProxy*>& still) {
    btDbvtBroadphase& bp = *broadphase;
    auto unlink = [&bp](btDbvtProxy* p) {
      if (p->links[0]) {
        p->links[0]->links[1] = p->links[1];
      } else {
        bp.m_stageRoots[p->stage] = p->links[1];
      }
      if (p->links[1]) p->links[1]->links[0] = p->links[0];
    };
    auto linkFixed = [&bp](btDbvtProxy* p) {
      btDbvtProxy*& list = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
      p->links[0] = nullptr;
      p->links[1] = list;
      if (list) list->links[0] = p;
      list = p;
    };
    std::size_t moved = 0;
    for (btBroadphaseProxy* handle : still) {
      auto* p = static_cast<btDbvtProxy*>(handle);
      if (p->stage == btDbvtBroadphase::STAGECOUNT) continue;
      unlink(p);
      linkFixed(p);
      bp.m_sets[0].remove(p->leaf);
      p->leaf = bp.m_sets[1].insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
      p->stage = btDbvtBroadphase::STAGECOUNT;
      if (++moved % kRebalanceEvery == 0) bp.m_sets[1].optimizeTopDown(2);
    }
    bp.m_fixedleft = bp.m_sets[1].m_leaves;
    bp.m_needcleanup = true;
  }

  void Reconcile() {
    dirty = false;
    for (auto& b : bodies) EnsureBody(*b);
    std::vector<ColliderEntry*> pending;
    for (auto& e : colliders) pending.push_back(e.get());
    OwnerMemo owners;
    std::size_t placed = 0;
    std::vector<btBroadphaseProxy*> still;  // placed without looking for pairs
    for (ColliderEntry* e : pending) {
      Rigidbody* owner = OwnerOf(e->collider->gameObject(), owners);
      bool trigger = e->collider->isTrigger;
      if (!e->needsBuild && owner == e->owner && trigger == e->trigger) continue;
      Detach(*e);
      e->trigger = trigger;
      e->owner = owner;
      e->needsBuild = false;
      bool moving = owner && !trigger;
      if (!BuildShape(*e, moving)) continue;
      if (moving) {
        BodyEntry& b = *byBody.at(owner);
        b.parts.push_back(e);
        e->inCompound = true;
        b.needsRebuild = true;
      } else {
        BuildStandalone(*e);
        // Bullet's broadphase tree takes objects one at a time and, fed thousands in a row
        // along a line (a wall of boxes), grows into a list that each insertion walks down.
        // Rebuilding it now and then keeps a big build linear; a track's few hundred
        // colliders never reach it.
        btBroadphaseProxy* proxy = e->object->getBroadphaseHandle();
        bool fixed = proxy->m_collisionFilterGroup == kStatic ||
                     proxy->m_collisionFilterGroup == kStaticTrigger;
        if (broadphase->m_deferedcollide && fixed) still.push_back(proxy);
        if (++placed % kRebalanceEvery == 0) {
          broadphase->m_sets[0].optimizeTopDown(2);
          // Each insertion also visits every piece it overlaps, looking for pairs, though no
          // two still pieces ever pair: thousands in one place cost the square of their
          // number. Past the first batch they go in without looking, and the few moving
          // objects look for their pairs once at the end.
          broadphase->m_deferedcollide = true;
        }
      }
    }
    if (broadphase->m_deferedcollide) {
      PairMovingWithStill();
      Settle(still);
    }
    for (auto& b : bodies)
      if (b->needsRebuild || !b->inWorld) RebuildBody(*b);
  }

  // ---- the step
  void SyncBodiesIn(float step) {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      Rigidbody& rb = *b.rb;
      btRigidBody& body = *b.body;
      if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
          rb.useGravity != b.useGravity || step != b.dampingStep) {
        ApplySettings(b, step);
      }
      if (rb.isKinematic != b.isKinematic || rb.centerOfMass != b.centerOfMass) {
        RebuildBody(b);
      }
      const Transform& t = *rb.transform();
      Vector3 position = t.position();
      Quaternion rotation = t.rotation();
      if (rb.isKinematic) {
        body.setWorldTransform(Pose(position + rotation * rb.centerOfMass, rotation));
        continue;
      }
      if (b.posed && !SamePose(position, rotation, b.writtenPosition, b.writtenRotation)) {
        // Moved by hand (a reset, a teleport): put the body there and let it carry on.
        body.setWorldTransform(Pose(position + rotation * rb.centerOfMass, rotation));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
      }
      if (!b.written || rb.velocity != b.writtenVelocity) {
        body.setLinearVelocity(ToBt(rb.velocity));
        body.activate(true);
      }
      if (!b.written || rb.angularVelocity != b.writtenAngular) {
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        body.activate(true);
      }
      const Rigidbody::Pending& p = rb.pending();
      if (p.any) {
        body.applyCentralForce(ToBt(p.force));
        body.applyTorque(ToBt(p.torque));
        body.applyCentralImpulse(ToBt(p.impulse));
        body.applyTorqueImpulse(ToBt(p.angularImpulse));
        body.activate(true);
        rb.ClearPending();
      }
    }
  }

  void SyncStandaloneIn() {
    // Nothing writes a transform while the colliders are placed.
    Transform::ReadPass pass;
    for (auto& ep : colliders) {
      ColliderEntry& e = *ep;
      if (!e.object) continue;
      // Most colliders never move: an unchanged world stamp means an unchanged pose and scale.
      std::uint64_t stamp = e.collider->transform()->worldStamp();
      if (stamp == e.placedStamp) continue;
      if (glm::abs(e.collider->transform()->lossyScale()) != e.builtScale) {
        e.needsBuild = true;
        dirty = true;
        continue;
      }
      Vector3 p;
      Quaternion r;
      ColliderPose(e, &p, &r);
      e.placedStamp = stamp;
      if (SamePose(p, r, e.placedPosition, e.placedRotation)) continue;
      e.placedPosition = p;
      e.placedRotation = r;
      e.object->setWorldTransform(Pose(p, r));
      e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
      world->updateSingleAabb(e.object.get());
    }
  }

  void BuildVehicle(VehicleEntry& v, BodyEntry& b) {
    v.vehicle.reset();
    v.raycaster = std::make_unique<WheelRaycaster>(world.get(), b.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (const VehicleWheelSetup& s : v.setup) {
      tuning.m_suspensionStiffness = s.suspensionStiffness;
      tuning.m_suspensionCompression = s.dampingCompression;
      tuning.m_suspensionDamping = s.dampingRelaxation;
      tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100.0f;
      tuning.m_frictionSlip = s.frictionSlip;
      tuning.m_maxSuspensionForce = s.maxSuspensionForce;
      btWheelInfo& w = v.vehicle->addWheel(ToBt(s.connectionPoint - v.chassis->centerOfMass),
                                           btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           s.suspensionRestLength, s.radius, tuning, s.front);
      w.m_rollInfluence = s.rollInfluence;
    }
    v.vehicle->resetSuspension();
    b.body->setActivationState(DISABLE_DEACTIVATION);
    v.builtFor = b.body.get();
  }

  void SyncVehiclesIn(float step) {
    for (auto& vp : vehicles) {
      VehicleEntry& v = *vp;
      auto it = byBody.find(v.chassis);
      if (it == byBody.end() || !it->second->inWorld) continue;
      if (v.builtFor != it->second->body.get()) BuildVehicle(v, *it->second);
      for (std::size_t i = 0; i < v.setup.size(); ++i) {
        const VehicleWheelInput& in = v.inputs[i];
        int w = static_cast<int>(i);
        v.vehicle->applyEngineForce(in.engineForce, w);
        // Bullet takes the brake as the most impulse it may spend in one step.
        v.vehicle->setBrake(std::max(in.brakeForce, 0.0f) * step, w);
        v.vehicle->setSteeringValue(in.steerRadians, w);
        v.vehicle->getWheelInfo(w).m_frictionSlip =
            v.setup[i].frictionSlip * std::max(in.frictionScale, 0.0f);
      }
      // The wheels push before the step rather than as a Bullet action after it: after it,
      // the springs' impulse for the next step would already sit in the velocity the step
      // reports, and a car at rest would read as rising.
      v.vehicle->updateVehicle(step);
    }
  }

  Collider* ColliderOfObject(const btCollisionObject* o, int part = 0) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderTag)
      return static_cast<ColliderEntry*>(o->getUserPointer())->collider;
    if (o->getUserIndex() == kBodyTag) {
      const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
      if (b->parts.empty()) return nullptr;
      if (part < 0 || part >= static_cast<int>(b->parts.size())) part = 0;
      return b->parts[part]->collider;
    }
    return nullptr;
  }

  ColliderEntry* EntryOfObject(const btCollisionObject* o, int part) const {
    Collider* c = ColliderOfObject(o, part);
    if (!c) return nullptr;
    auto it = byCollider.find(c);
    return it == byCollider.end() ? nullptr : it->second;
  }

  void SyncBodiesOut() {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      Rigidbody& rb = *b.rb;
      const btRigidBody& body = *b.body;
      if (!rb.isKinematic) {
        const btTransform& pose = body.getWorldTransform();
        Quaternion rotation = glm::normalize(FromBt(pose.getRotation()));
        Vector3 position = FromBt(pose.getOrigin()) - rotation * rb.centerOfMass;
        Transform& t = *rb.transform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
        b.posed = true;
      }
      rb.velocity = FromBt(body.getLinearVelocity());
      rb.angularVelocity = FromBt(body.getAngularVelocity());
      b.writtenVelocity = rb.velocity;
      b.writtenAngular = rb.angularVelocity;
      b.written = true;
    }
  }

  void SyncVehiclesOut() {
    for (auto& vp : vehicles) {
      VehicleEntry& v = *vp;
      if (!v.vehicle || !v.builtFor) continue;
      const btRigidBody& chassis = *v.vehicle->getRigidBody();
      btVector3 centre = chassis.getCenterOfMassPosition();
      btMatrix3x3 basis = chassis.getWorldTransform().getBasis();
      for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = v.vehicle->getWheelInfo(i);
        VehicleWheelState& s = v.states[static_cast<std::size_t>(i)];
        s.grounded = w.m_raycastInfo.m_isInContact;
        s.contactPoint = FromBt(w.m_raycastInfo.m_contactPointWS);
        s.contactNormal =
            s.grounded ? FromBt(w.m_raycastInfo.m_contactNormalWS) : FromBt(basis.getColumn(1));
        s.ground = s.grounded ? ColliderOfObject(static_cast<const btCollisionObject*>(
                                    w.m_raycastInfo.m_groundObject))
                              : nullptr;
        s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
        s.suspensionForce = s.grounded ? w.m_wheelsSuspensionForce : 0.0f;
        s.skidInfo = s.grounded ? w.m_skidInfo : 1.0f;
        btVector3 axle = basis * btVector3(std::cos(w.m_steering), 0, -std::sin(w.m_steering));
        btVector3 n = ToBt(s.contactNormal);
        axle -= n * axle.dot(n);
        if (axle.length2() < 1e-8f) axle = basis.getColumn(0);
        axle.normalize();
        btVector3 forward = axle.cross(n);
        s.axle = FromBt(axle);
        s.forward = FromBt(forward);
        btVector3 at =
            s.grounded ? w.m_raycastInfo.m_contactPointWS : w.m_worldTransform.getOrigin();
        btVector3 velocity = chassis.getVelocityInLocalPoint(at - centre);
        s.forwardSpeed = velocity.dot(forward);
        s.sidewaysSpeed = velocity.dot(axle);
      }
    }
  }

  struct TriggerEvent {
    PairKey key;
  };
  struct ContactEvent {
    PairKey key;
    ContactInfo info;
  };

  // Reads the touching pairs of this step off Bullet's contact manifolds.
  void CollectPairs(std::set<PairKey>* triggers, std::map<PairKey, ContactInfo>* contacts) const {
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > kTouchDistance) continue;
        ColliderEntry* ea = EntryOfObject(a, pt.m_index0);
        ColliderEntry* eb = EntryOfObject(b, pt.m_index1);
        if (!ea || !eb || ea == eb) continue;
        if (ea->owner && ea->owner == eb->owner) continue;  // a car against its own trigger
        if (ea->trigger || eb->trigger) {
          if (pt.getDistance() > kOverlapDistance) continue;
          // A trigger reports only when at least one side moves with a body.
          if (!ea->owner && !eb->owner) continue;
          triggers->insert(std::minmax(ea->id, eb->id));
          continue;
        }
        PairKey key = std::minmax(ea->id, eb->id);
        if (contacts->count(key)) continue;
        ContactInfo info;
        info.point = FromBt(pt.getPositionWorldOnB());
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        // Stored as pointing from the side with the larger id towards the smaller one.
        info.normalOnB = ea->id < eb->id ? normal : -normal;
        contacts->emplace(key, info);
      }
    }
  }
};

// ---------------------------------------------------------------- installation

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  impl_->world->setGravity(ToBt(gravity_));
  Worlds()[engine_] = this;
}

PhysicsWorld::~PhysicsWorld() {
  auto it = Worlds().find(engine_);
  if (it != Worlds().end() && it->second == this) Worlds().erase(it);
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (PhysicsWorld* existing = Of(&engine)) return *existing;
  // The engine's step function owns the world, so the world lives exactly as long as the
  // engine: it is still there while the engine tears its objects down, and goes with it.
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
  PhysicsWorld& ref = *world;
  engine.SetPhysicsStep([world](float seconds) { world->Step(seconds); });
  std::weak_ptr<PhysicsWorld> weak = world;
  engine.AddObjectFreedListener([weak](GameObject* object) {
    // Freed objects left the world when they were disabled; a component freed without ever
    // being disabled (never awakened) was never in it. This is the last guard.
    auto w = weak.lock();
    if (!w) return;
    for (const auto& c : object->components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) w->RemoveCollider(*collider);
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) w->RemoveBody(*rb);
    }
  });
  for (const auto& root : engine.roots()) {
    for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>())
      if (rb->isActiveAndEnabled()) ref.AddBody(*rb);
    for (Collider* c : root->GetComponentsInChildren<Collider>())
      if (c->isActiveAndEnabled()) ref.AddCollider(*c);
  }
  return ref;
}

PhysicsWorld* PhysicsWorld::Of(const Engine* engine) {
  if (!engine) return nullptr;
  auto it = Worlds().find(engine);
  return it == Worlds().end() ? nullptr : it->second;
}

PhysicsWorld* PhysicsWorld::For(const Component& component) {
  return component.gameObject() ? Of(component.gameObject()->engine()) : nullptr;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  impl_->world->setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies)
    if (b->body && b->rb->useGravity) b->body->setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& m = *impl_;
  if (m.byCollider.count(&collider)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &collider;
  e->id = m.nextId++;
  m.byCollider[&collider] = e.get();
  m.byId[e->id] = e.get();
  m.colliders.push_back(std::move(e));
  m.colliders.back()->slot = std::prev(m.colliders.end());
  m.dirty = true;
  m.fresh = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Impl& m = *impl_;
  auto it = m.byCollider.find(&collider);
  if (it == m.byCollider.end()) return;
  ColliderEntry* e = it->second;
  m.Detach(*e);
  m.EraseCollider(e);
  m.AfreshWhenEmpty();
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
  Impl& m = *impl_;
  auto it = m.byCollider.find(&collider);
  if (it == m.byCollider.end()) return;
  it->second->needsBuild = true;
  m.dirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  Impl& m = *impl_;
  if (m.byBody.count(&body)) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &body;
  b->id = m.nextId++;
  m.byBody[&body] = b.get();
  m.bodies.push_back(std::move(b));
  // Colliders already in the world may belong to this body now; Reconcile looks again.
  m.dirty = true;
  m.fresh = false;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  Impl& m = *impl_;
  auto it = m.byBody.find(&body);
  if (it == m.byBody.end()) return;
  BodyEntry* b = it->second;
  if (VehicleEntry* v = m.FindVehicle(&body)) {
    v->vehicle.reset();
    v->builtFor = nullptr;
  }
  if (b->inWorld) m.world->removeRigidBody(b->body.get());
  b->inWorld = false;
  m.byBody.erase(it);
  // Its parts are rebuilt at the next step as static colliders or parts of an outer body.
  for (auto& e : m.colliders) {
    if (e->owner != &body) continue;
    m.RemoveStandalone(*e);
    e->inCompound = false;
    e->owner = nullptr;
    e->needsBuild = true;
    m.DropPairsOf(e->id);
  }
  std::erase_if(m.bodies, [b](const auto& p) { return p.get() == b; });
  m.dirty = true;
  m.AfreshWhenEmpty();
}

bool PhysicsWorld::Contains(const Collider& collider) const {
  return impl_->byCollider.count(&collider) > 0;
}

bool PhysicsWorld::Contains(const Rigidbody& body) const {
  return impl_->byBody.count(&body) > 0;
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size();
}

std::size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}

// ---------------------------------------------------------------- the step

namespace {

// Every component of the object, and of the object its body sits on, hears the event.
std::vector<GameObject*> Listeners(const Collider& c) {
  std::vector<GameObject*> out;
  if (c.gameObject()) out.push_back(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject())
    out.push_back(rb->gameObject());
  return out;
}

template <class F>
void Deliver(const Collider& self, const char* hook, F&& call) {
  for (GameObject* o : Listeners(self)) {
    if (!o->activeInHierarchy() || o->isDestroyed()) continue;
    for (Component* c : o->GetComponents<Component>()) {
      try {
        call(*c);
      } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of " + ClassOf(*c) + " threw: " + e.what());
      } catch (...) {
        Log::Error(std::string(hook) + " of " + ClassOf(*c) + " threw");
      }
    }
  }
}

}  // namespace

void PhysicsWorld::Step(float seconds) {
  Impl& m = *impl_;
  if (seconds <= 0.0f) return;
  m.lastStep = seconds;
  if (m.dirty) m.Reconcile();
  m.SyncStandaloneIn();
  if (m.dirty) m.Reconcile();
  m.SyncBodiesIn(seconds);
  m.SyncVehiclesIn(seconds);
  // One step of exactly the engine's fixed time: no sub-stepping, no interpolation.
  m.world->stepSimulation(seconds, 0, seconds);
  m.SyncBodiesOut();
  m.SyncVehiclesOut();

  std::set<Impl::PairKey> triggers;
  std::map<Impl::PairKey, Impl::ContactInfo> contacts;
  m.CollectPairs(&triggers, &contacts);

  std::vector<Impl::PairKey> entered, exited;
  std::set_difference(triggers.begin(), triggers.end(), m.triggerPairs.begin(),
                      m.triggerPairs.end(), std::back_inserter(entered));
  std::set_difference(m.triggerPairs.begin(), m.triggerPairs.end(), triggers.begin(),
                      triggers.end(), std::back_inserter(exited));
  std::vector<std::pair<Impl::PairKey, Impl::ContactInfo>> touched;
  for (const auto& [key, info] : contacts)
    if (!m.contactPairs.count(key)) touched.emplace_back(key, info);
  m.triggerPairs = std::move(triggers);
  m.contactPairs.clear();
  for (const auto& kv : contacts) m.contactPairs.insert(kv.first);

  // Callbacks may switch objects off or destroy colliders: each event checks that both sides
  // are still in the world before it is delivered.
  auto both = [&m](const Impl::PairKey& key, Collider** a, Collider** b) {
    auto ia = m.byId.find(key.first);
    auto ib = m.byId.find(key.second);
    if (ia == m.byId.end() || ib == m.byId.end()) return false;
    *a = ia->second->collider;
    *b = ib->second->collider;
    return true;
  };
  Collider* a = nullptr;
  Collider* b = nullptr;
  for (const auto& key : exited) {
    if (!both(key, &a, &b)) continue;
    Collider* other = b;
    Deliver(*a, "OnTriggerExit", [other](Component& c) { c.OnTriggerExit(*other); });
    if (!both(key, &a, &b)) continue;
    other = a;
    Deliver(*b, "OnTriggerExit", [other](Component& c) { c.OnTriggerExit(*other); });
  }
  for (const auto& key : entered) {
    if (!both(key, &a, &b)) continue;
    Collider* other = b;
    Deliver(*a, "OnTriggerEnter", [other](Component& c) { c.OnTriggerEnter(*other); });
    if (!both(key, &a, &b)) continue;
    other = a;
    Deliver(*b, "OnTriggerEnter", [other](Component& c) { c.OnTriggerEnter(*other); });
  }
  auto velocityOf = [](const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->velocity : Vector3(0.0f);
  };
  for (const auto& [key, info] : touched) {
    if (!both(key, &a, &b)) continue;
    Collision toA{b, b->gameObject(), velocityOf(*a) - velocityOf(*b), info.point, info.normalOnB};
    Deliver(*a, "OnCollisionEnter", [&toA](Component& c) { c.OnCollisionEnter(toA); });
    if (!both(key, &a, &b)) continue;
    Collision toB{a, a->gameObject(), velocityOf(*b) - velocityOf(*a), info.point, -info.normalOnB};
    Deliver(*b, "OnCollisionEnter", [&toB](Component& c) { c.OnCollisionEnter(toB); });
  }
}

// ---------------------------------------------------------------- queries

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           TriggerQuery triggers, const Rigidbody* ignore) const {
  Impl& m = *impl_;
  if (m.dirty) m.Reconcile();
  float length = glm::length(direction);
  if (length < 1e-6f || !(maxDistance > 0.0f)) return false;
  Vector3 dir = direction / length;
  // Bullet's ray test wants an end point: a ray "to infinity" stops far beyond any track.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e6f;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * reach);
  const btCollisionObject* skip = nullptr;
  if (ignore) {
    auto it = m.byBody.find(ignore);
    if (it != m.byBody.end()) skip = it->second->body.get();
  }
  struct Callback : physics_records::PreciseRay {
    Callback(const btVector3& a, const btVector3& b) : PreciseRay(a, b) {}
    bool Accept(const btCollisionObject& o) const override {
      if (&o == skip) return false;
      if (!o.hasContactResponse() && !withTriggers) return false;
      if (o.getUserIndex() == kBodyTag &&
          static_cast<const BodyEntry*>(o.getUserPointer())->parts.empty())
        return false;
      return true;
    }
    const btCollisionObject* skip = nullptr;
    bool withTriggers = false;
  } callback(from, to);
  callback.skip = skip;
  callback.withTriggers = triggers == TriggerQuery::Collide;
  m.world->rayTest(from, to, callback);
  callback.Finish();
  if (!callback.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(callback.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    hit->distance = callback.m_closestHitFraction * reach;
    const btCollisionObject* o = callback.m_collisionObject;
    // For a compound the part is the child's index; for a triangle mesh it is the triangle.
    int part = o->getUserIndex() == kBodyTag ? callback.part : 0;
    hit->collider = m.ColliderOfObject(o, part);
  }
  return true;
}

Ray PhysicsWorld::ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
  const Engine* engine = camera.gameObject() ? camera.gameObject()->engine() : nullptr;
  float width = engine ? static_cast<float>(engine->screenWidth()) : 1280.0f;
  float height = engine ? static_cast<float>(engine->screenHeight()) : 800.0f;
  const Rect& vp = camera.viewport;
  float x0 = std::clamp(vp.x, 0.0f, 1.0f) * width;
  float y0 = std::clamp(vp.y, 0.0f, 1.0f) * height;
  float w = std::max((std::clamp(vp.x + vp.width, 0.0f, 1.0f) * width) - x0, 1.0f);
  float h = std::max((std::clamp(vp.y + vp.height, 0.0f, 1.0f) * height) - y0, 1.0f);
  // -1..1 across the camera's part of the screen, +y up, as the projection maps it.
  float nx = (screenPoint.x - x0) / w * 2.0f - 1.0f;
  float ny = (screenPoint.y - y0) / h * 2.0f - 1.0f;
  float aspect = w / h;
  const Transform& t = *camera.transform();
  Quaternion r = t.rotation();
  float nearClip = std::max(camera.nearClip, 0.001f);
  Ray ray;
  if (camera.orthographic) {
    Vector3 local(nx * camera.orthographicSize * aspect, ny * camera.orthographicSize, nearClip);
    ray.origin = t.position() + r * local;
    ray.direction = glm::normalize(r * Vector3(0, 0, 1));
    return ray;
  }
  float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
  Vector3 local(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
  ray.origin = t.position() + r * (local * nearClip);
  ray.direction = glm::normalize(r * local);
  return ray;
}

bool PhysicsWorld::Raycast(const Camera& camera, Vector2 screenPoint, float maxDistance,
                           RaycastHit* hit, TriggerQuery triggers) const {
  return Raycast(ScreenPointToRay(camera, screenPoint), maxDistance, hit, triggers);
}

// ---------------------------------------------------------------- vehicles

void PhysicsWorld::SetVehicle(Rigidbody& chassis, std::vector<VehicleWheelSetup> wheels) {
  Impl& m = *impl_;
  VehicleEntry* v = m.FindVehicle(&chassis);
  if (!v) {
    m.vehicles.push_back(std::make_unique<VehicleEntry>());
    v = m.vehicles.back().get();
    v->chassis = &chassis;
  }
  v->vehicle.reset();
  v->builtFor = nullptr;
  v->setup = std::move(wheels);
  v->inputs.assign(v->setup.size(), VehicleWheelInput{});
  v->states.assign(v->setup.size(), VehicleWheelState{});
}

void PhysicsWorld::RemoveVehicle(const Rigidbody& chassis) {
  Impl& m = *impl_;
  VehicleEntry* v = m.FindVehicle(&chassis);
  if (!v) return;
  auto it = m.byBody.find(&chassis);
  if (it != m.byBody.end() && it->second->body) it->second->body->forceActivationState(ACTIVE_TAG);
  std::erase_if(m.vehicles, [v](const auto& p) { return p.get() == v; });
  m.AfreshWhenEmpty();
}

bool PhysicsWorld::HasVehicle(const Rigidbody& chassis) const {
  return impl_->FindVehicle(&chassis) != nullptr;
}

void PhysicsWorld::SetVehicleInput(const Rigidbody& chassis, std::size_t wheel,
                                   const VehicleWheelInput& in) {
  VehicleEntry* v = impl_->FindVehicle(&chassis);
  if (!v || wheel >= v->inputs.size()) return;
  v->inputs[wheel] = in;
}

const VehicleWheelState* PhysicsWorld::VehicleWheel(const Rigidbody& chassis,
                                                    std::size_t wheel) const {
  const VehicleEntry* v = impl_->FindVehicle(&chassis);
  if (!v || wheel >= v->states.size()) return nullptr;
  return &v->states[wheel];
}

}  // namespace cw
