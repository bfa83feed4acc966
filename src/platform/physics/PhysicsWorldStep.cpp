/*
 * Carries state between the game's components and Bullet around a simulation step. The In methods
 * push settings, poses, velocities, forces and wheel inputs into Bullet; the Out methods copy the
 * results back to transforms, rigidbodies and wheel states. SyncBodiesOut also remembers what it
 * wrote on each body entry, and SyncBodiesIn compares against that to tell a change made by other
 * code from the simulation's own result. CollectPairs turns contact manifolds into pairs of
 * collider ids, using the lookups from Bullet objects to colliders.
 */
#include "platform/physics/PhysicsWorldImpl.h"

namespace cw {

void PhysicsWorld::Impl::SyncBodiesIn(float step) {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // The step length is compared too, so a new step reapplies the settings even when no field
    // changed.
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
    // The transform leads for a kinematic body: its pose goes in on each call, and velocities and
    // pending forces are skipped. Bullet's origin is the centre of mass, hence the rotated offset,
    // which SyncBodiesOut subtracts again.
    if (rb.isKinematic) {
      body.setWorldTransform(Pose(position + rotation * rb.centerOfMass, rotation));
      continue;
    }
    if (b.posed && !SamePose(position, rotation, b.writtenPosition, b.writtenRotation)) {
      // Moved by hand (a reset, a teleport): put the body there and let it carry on.
      body.setWorldTransform(Pose(position + rotation * rb.centerOfMass, rotation));
      // Bullet keeps a second transform for interpolation, which would otherwise still hold the
      // pose from before the jump.
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
    }
    // Exact comparison works because writtenVelocity is a copy of what SyncBodiesOut stored in
    // rb.velocity, so a difference means someone assigned it. Waking the body matters, as a
    // sleeping one would not move.
    if (!b.written || rb.velocity != b.writtenVelocity) {
      body.setLinearVelocity(ToBt(rb.velocity));
      body.activate(true);
    }
    if (!b.written || rb.angularVelocity != b.writtenAngular) {
      body.setAngularVelocity(ToBt(rb.angularVelocity));
      body.activate(true);
    }
    const Rigidbody::Pending& p = rb.pending();
    // Must follow the velocity writes: an impulse changes the velocity at once and would be
    // overwritten by them. With mass 2 and velocity 3, an impulse of 4 gives 5. Clearing
    // afterwards keeps a push from being applied again next step.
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

void PhysicsWorld::Impl::SyncStandaloneIn() {
  // Nothing writes a transform while the colliders are placed.
  Transform::ReadPass pass;
  for (auto& ep : colliders) {
    ColliderEntry& e = *ep;
    if (!e.object) continue;
    // Most colliders never move: an unchanged world stamp means an unchanged pose and scale.
    std::uint64_t stamp = e.collider->transform()->worldStamp();
    if (stamp == e.placedStamp) continue;
    // A new scale needs a new shape, not just a new pose. placedStamp stays old here, so the entry
    // is looked at again. Signs are dropped: a scale of -2 matches a built scale of 2.
    if (glm::abs(e.collider->transform()->lossyScale()) != e.builtScale) {
      e.needsBuild = true;
      dirty = true;
      continue;
    }
    Vector3 p;
    Quaternion r;
    ColliderPose(e, &p, &r);
    // Stored before the pose test, so a stamp that changed without moving the collider is not
    // examined twice.
    e.placedStamp = stamp;
    if (SamePose(p, r, e.placedPosition, e.placedRotation)) continue;
    e.placedPosition = p;
    e.placedRotation = r;
    e.object->setWorldTransform(Pose(p, r));
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    world->updateSingleAabb(e.object.get());
  }
}

void PhysicsWorld::Impl::BuildVehicle(VehicleEntry& v, BodyEntry& b) {
  // The old vehicle holds a raw pointer to its raycaster, so it goes before the raycaster is
  // replaced.
  v.vehicle.reset();
  v.raycaster = std::make_unique<WheelRaycaster>(world.get(), b.body.get());
  btRaycastVehicle::btVehicleTuning tuning;
  v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);
  for (const VehicleWheelSetup& s : v.setup) {
    // addWheel copies these values into the wheel, which lets one tuning object be refilled for
    // each.
    tuning.m_suspensionStiffness = s.suspensionStiffness;
    tuning.m_suspensionCompression = s.dampingCompression;
    tuning.m_suspensionDamping = s.dampingRelaxation;
    // Bullet wants centimetres here: 0.3 becomes 30.
    tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = s.frictionSlip;
    tuning.m_maxSuspensionForce = s.maxSuspensionForce;
    // Bullet measures the connection point from the body's origin, the centre of mass, so that
    // offset is taken off.
    btWheelInfo& w =
        v.vehicle->addWheel(ToBt(s.connectionPoint - v.chassis->centerOfMass), btVector3(0, -1, 0),
                            btVector3(-1, 0, 0), s.suspensionRestLength, s.radius, tuning, s.front);
    w.m_rollInfluence = s.rollInfluence;
  }
  v.vehicle->resetSuspension();
  b.body->setActivationState(DISABLE_DEACTIVATION);
  v.builtFor = b.body.get();
}

void PhysicsWorld::Impl::SyncVehiclesIn(float step) {
  for (auto& vp : vehicles) {
    VehicleEntry& v = *vp;
    auto it = byBody.find(v.chassis);
    if (it == byBody.end() || !it->second->inWorld) continue;
    // A chassis whose Bullet body was replaced needs a new vehicle, since the old one points at
    // the former body.
    if (v.builtFor != it->second->body.get()) BuildVehicle(v, *it->second);
    // Bullet's wheel i is setup[i], because BuildVehicle adds them in that order. inputs needs an
    // entry for each.
    for (std::size_t i = 0; i < v.setup.size(); ++i) {
      const VehicleWheelInput& in = v.inputs[i];
      int w = static_cast<int>(i);
      v.vehicle->applyEngineForce(in.engineForce, w);
      // Bullet takes the brake as the most impulse it may spend in one step.
      v.vehicle->setBrake(std::max(in.brakeForce, 0.0f) * step, w);
      v.vehicle->setSteeringValue(in.steerRadians, w);
      // Scaled from the setup value, not from the wheel's current one, or the scale would compound
      // step after step.
      v.vehicle->getWheelInfo(w).m_frictionSlip =
          v.setup[i].frictionSlip * std::max(in.frictionScale, 0.0f);
    }
    // The wheels push before the step rather than as a Bullet action after it: after it,
    // the springs' impulse for the next step would already sit in the velocity the step
    // reports, and a car at rest would read as rising.
    v.vehicle->updateVehicle(step);
  }
}

Collider* PhysicsWorld::Impl::ColliderOfObject(const btCollisionObject* o, int part) const {
  if (!o) return nullptr;
  // The user index says which type the untyped user pointer holds, so it must be checked before
  // the cast.
  if (o->getUserIndex() == kColliderTag)
    return static_cast<ColliderEntry*>(o->getUserPointer())->collider;
  if (o->getUserIndex() == kBodyTag) {
    const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    // An index outside the parts, such as -1, falls back to the first part.
    if (part < 0 || part >= static_cast<int>(b->parts.size())) part = 0;
    return b->parts[part]->collider;
  }
  return nullptr;
}

ColliderEntry* PhysicsWorld::Impl::EntryOfObject(const btCollisionObject* o, int part) const {
  Collider* c = ColliderOfObject(o, part);
  if (!c) return nullptr;
  auto it = byCollider.find(c);
  return it == byCollider.end() ? nullptr : it->second;
}

void PhysicsWorld::Impl::SyncBodiesOut() {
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
      // Read back from the transform rather than kept from the locals, so that rounding inside it
      // does not look like a move by hand in the next SyncBodiesIn.
      b.writtenPosition = t.position();
      b.writtenRotation = t.rotation();
      b.posed = true;
    }
    // Done for kinematic bodies as well, unlike the pose.
    rb.velocity = FromBt(body.getLinearVelocity());
    rb.angularVelocity = FromBt(body.getAngularVelocity());
    b.writtenVelocity = rb.velocity;
    b.writtenAngular = rb.angularVelocity;
    b.written = true;
  }
}

void PhysicsWorld::Impl::SyncVehiclesOut() {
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
      // The axle in world space, turned by the steering angle: 0 gives the chassis's +x, a quarter
      // turn its -z.
      btVector3 axle = basis * btVector3(std::cos(w.m_steering), 0, -std::sin(w.m_steering));
      btVector3 n = ToBt(s.contactNormal);
      // Removes the part along the normal, leaving the axle in the contact plane. If almost
      // nothing is left, the chassis's own x axis stands in, since a near-zero vector cannot be
      // normalised.
      axle -= n * axle.dot(n);
      if (axle.length2() < 1e-8f) axle = basis.getColumn(0);
      axle.normalize();
      // With axle +x and normal +y this gives +z, the forward axis set in BuildVehicle.
      btVector3 forward = axle.cross(n);
      s.axle = FromBt(axle);
      s.forward = FromBt(forward);
      btVector3 at = s.grounded ? w.m_raycastInfo.m_contactPointWS : w.m_worldTransform.getOrigin();
      // Velocity at the contact point, or at the wheel when airborne, so the chassis's spin counts
      // as well as its travel.
      btVector3 velocity = chassis.getVelocityInLocalPoint(at - centre);
      s.forwardSpeed = velocity.dot(forward);
      s.sidewaysSpeed = velocity.dot(axle);
    }
  }
}

void PhysicsWorld::Impl::CollectPairs(std::set<PairKey>* triggers,
                                      std::map<PairKey, ContactInfo>* contacts) const {
  int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // A positive distance is a gap, a negative one penetration. Manifolds also keep points of
      // shapes that are merely close.
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderEntry* ea = EntryOfObject(a, pt.m_index0);
      ColliderEntry* eb = EntryOfObject(b, pt.m_index1);
      if (!ea || !eb || ea == eb) continue;
      if (ea->owner && ea->owner == eb->owner) continue;  // a car against its own trigger
      if (ea->trigger || eb->trigger) {
        if (pt.getDistance() > kOverlapDistance) continue;
        // A trigger reports only when at least one side moves with a body.
        if (!ea->owner && !eb->owner) continue;
        // Sorting the ids makes (7, 3) and (3, 7) one key, and the set absorbs further points of
        // the same pair.
        triggers->insert(std::minmax(ea->id, eb->id));
        continue;
      }
      PairKey key = std::minmax(ea->id, eb->id);
      // The first touching point stands for the whole pair; later ones are dropped.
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

}  // namespace cw
