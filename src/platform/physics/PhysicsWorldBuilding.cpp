/*
 * Turns the collider and body records into Bullet objects and puts them in the Bullet world.
 * Reconcile drives it: colliders whose owner, trigger flag or build mark changed are detached,
 * given a new shape by BuildShape, then either queued as parts of their owner's compound or placed
 * alone by BuildStandalone. Bodies that gained parts, or are not in the world yet, go through
 * RebuildBody last, so one body collects its parts before it is built. Shapes carry the object's
 * scale in their own dimensions, so the poses here hold only position and rotation.
 */
#include "platform/physics/PhysicsWorldImpl.h"

namespace cw {

// A moving mesh becomes a convex hull whatever its convex flag says, because Bullet's triangle
// mesh shape is meant for static geometry. On false the entry has no shape and must not be placed.
bool PhysicsWorld::Impl::BuildShape(ColliderEntry& e, bool moving) {
  // The shape goes before the triangles: a triangle mesh shape reads them through a plain pointer
  // and does not own them.
  e.shape.reset();
  e.triangles.reset();
  e.offset = Vector3(0.0f);
  Collider& c = *e.collider;
  Vector3 scale = glm::abs(c.transform()->lossyScale());
  e.builtScale = scale;
  // Keeps a flat or zero-sized collider from becoming a degenerate shape; a size of 0 still gives
  // a half extent of 0.001.
  auto atLeast = [](float v) { return std::max(v, 1e-3f); };
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // Bullet wants half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2).
    Vector3 half = glm::abs(box->size) * scale * 0.5f;
    e.shape =
        std::make_unique<btBoxShape>(btVector3(atLeast(half.x), atLeast(half.y), atLeast(half.z)));
    e.offset = box->center * scale;
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    e.shape = std::make_unique<btSphereShape>(atLeast(std::abs(sphere->radius) * s));
    e.offset = sphere->center * scale;
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    float along = scale[axis];
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = atLeast(std::abs(capsule->radius) * across);
    // The component's height includes both round caps, Bullet's only the stretch between their
    // centres. Height 2 with radius 0.5 leaves 1; height 0.8 would leave -0.2, so it is held at 0
    // and the capsule becomes a sphere.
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
      // Passing false puts off the bounds until the last point is in; otherwise each point would
      // recompute them over all earlier ones.
      for (Vector3 p : points) hull->addPoint(ToBt(p * scale), false);
      hull->recalcLocalAabb();
      e.shape = std::move(hull);
    } else {
      e.triangles = std::make_unique<btTriangleMesh>();
      // Three points make a triangle and an incomplete last group is dropped: 7 points give 2
      // triangles.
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

void PhysicsWorld::Impl::ColliderPose(const ColliderEntry& e, Vector3* position,
                                      Quaternion* rotation) const {
  const Transform& t = *e.collider->transform();
  // The offset was already scaled in BuildShape, so it is only rotated here.
  Quaternion r = t.rotation();
  *position = t.position() + r * e.offset;
  *rotation = r;
}

// Needs a shape from BuildShape. Bullet keeps the entry's address as user pointer, so the entry
// must stay where it is while the object exists.
void PhysicsWorld::Impl::BuildStandalone(ColliderEntry& e) {
  Vector3 p;
  Quaternion r;
  ColliderPose(e, &p, &r);
  int group;
  if (e.trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body follows that body's object, so it is kinematic, kept awake and paired as
    // a moving trigger. One without an owner counts as static.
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
  // The pose must be set before the object joins the world, which takes its broadphase bounds from
  // it.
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

Vector3 PhysicsWorld::Impl::BodyOrigin(const Rigidbody& rb) {
  const Transform& t = *rb.transform();
  return t.position() + t.rotation() * rb.centerOfMass;
}

// Mass and inertia of 1 are placeholders until ApplySettings sets the real ones, and the empty
// shape stands in until RebuildBody picks one.
void PhysicsWorld::Impl::EnsureBody(BodyEntry& b) {
  if (b.body) return;
  b.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get(), btVector3(1, 1, 1));
  info.m_friction = 0.8f;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(kBodyTag);
  b.body->setUserPointer(&b);
}

void PhysicsWorld::Impl::ApplySettings(BodyEntry& b, float step) {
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
    // Bullet reads a mass of 0 as static, so a dynamic body keeps at least a tiny mass.
    float mass = std::max(rb.mass, 1e-4f);
    // Inertia of a solid cube with sides of 1, used when the body has no parts: a mass of 6 gives
    // 1 about each axis.
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // A body that was kinematic still has deactivation disabled. The plain setter leaves that
    // state alone, so it has to be forced.
    if (body.getActivationState() == DISABLE_DEACTIVATION &&
        !FindVehicle(b.rb))  // vehicles keep their chassis awake
      body.forceActivationState(ACTIVE_TAG);
  }
  body.updateInertiaTensor();
  // The component's drag takes a share of the speed every step (v / (1 + drag * dt)), which
  // Bullet's damping, a factor per second, reproduces exactly for the step in use.
  auto damping = [step](float drag) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    // Drag 1 at a step of 0.02 keeps 1 / 1.02 = 0.980 of the speed per step, about 0.371 over 50
    // steps, so the damping is about 0.629.
    float perStep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  if (rb.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world->getGravity());
  } else {
    // Without this flag Bullet would give the body the world's gravity again when it is added.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

// The body leaves the world and joins again because its filter group and mask are fixed on
// joining. The btRigidBody itself is kept, so pointers to it stay valid.
void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
  EnsureBody(b);
  // A body already simulating keeps Bullet's velocity; a new one starts with the component's.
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
  // Frees the old compound while the body still points at it, which works only because the body is
  // out of the world until it gets its new shape below.
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  // Sorting by id makes the child order independent of the order in which colliders were detached
  // and added again.
  std::sort(b.parts.begin(), b.parts.end(),
            [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
  for (ColliderEntry* part : b.parts) {
    const Transform& ct = *part->collider->transform();
    Quaternion rel = inverse * ct.rotation();
    // Child poses are relative to the centre of mass. With no rotation, a body at (10, 0, 0), a
    // collider at (12, 1, 0), offset (0, 0.5, 0) and centre of mass (0, -0.5, 0) give (2, 2, 0).
    Vector3 at = inverse * (ct.position() - bodyPosition) + rel * part->offset - rb.centerOfMass;
    b.compound->addChildShape(Pose(at, rel), part->shape.get());
  }
  b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                            : static_cast<btCollisionShape*>(b.compound.get()));
  // Comes after the children are added, since the inertia is computed from the compound.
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

void PhysicsWorld::Impl::PairMovingWithStill() {
  // Lookups are switched back on first, so bodies added after this pass find their pairs as usual.
  broadphase->m_deferedcollide = false;
  struct Pairing : btBroadphaseAabbCallback {
    btBroadphaseProxy* self = nullptr;
    btOverlappingPairCache* pairs = nullptr;
    bool process(const btBroadphaseProxy* other) override {
      // Two moving objects find each other from both sides, but the cache returns the existing
      // pair instead of adding a second.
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

void PhysicsWorld::Impl::Settle(const std::vector<btBroadphaseProxy*>& still) {
  btDbvtBroadphase& bp = *broadphase;
  auto unlink = [&bp](btDbvtProxy* p) {
    if (p->links[0]) {
      p->links[0]->links[1] = p->links[1];
    } else {
      // A proxy with no predecessor heads its stage's list. This reads the stage, so unlinking
      // must come before the stage is changed.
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
    // Already in the fixed tree; removing its leaf from the moving tree would damage both.
    if (p->stage == btDbvtBroadphase::STAGECOUNT) continue;
    unlink(p);
    linkFixed(p);
    bp.m_sets[0].remove(p->leaf);
    // The old leaf died with the removal, so the proxy must take the new one.
    p->leaf = bp.m_sets[1].insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    p->stage = btDbvtBroadphase::STAGECOUNT;
    if (++moved % kRebalanceEvery == 0) bp.m_sets[1].optimizeTopDown(2);
  }
  bp.m_fixedleft = bp.m_sets[1].m_leaves;
  bp.m_needcleanup = true;
}

void PhysicsWorld::Impl::Reconcile() {
  dirty = false;
  // Each body record needs its btRigidBody before a collider is detached, as that may rebuild an
  // owner.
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
    // Runs while the entry still names its old owner and trigger flag, which tell where it was
    // built in.
    Detach(*e);
    e->trigger = trigger;
    e->owner = owner;
    e->needsBuild = false;
    bool moving = owner && !trigger;
    // The build mark is already cleared, so a collider without a usable shape is not tried again
    // until it is marked or its owner or trigger flag changes.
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
      // With 2500 fixed pieces, the first 1024 look for pairs as they go in and the other 1476 are
      // collected here.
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

}  // namespace cw
