/*
 * Keeps a Bullet world matched to an engine's colliders and rigidbodies, and turns its contacts
 * into component hooks. Adding, removing or refreshing a component mostly edits entries and raises
 * a dirty flag; the next step or ray cast reconciles before it uses the world. A step copies state
 * into Bullet, simulates, copies it back, then compares the touching pairs with those of the step
 * before to find what was entered, left or hit. Pairs are kept as ids, so hooks may remove
 * colliders while events are still being delivered. The world is found through a registry keyed by
 * engine, and it is held by that engine's step function.
 */
#include "platform/physics/PhysicsWorldImpl.h"

namespace cw {

// Each Bullet object keeps plain pointers to those handed to its constructor, so they are made in
// order of dependence and the members must outlive the world.
void PhysicsWorld::Impl::Build() {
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

// Swaps the used Bullet world for a new one when the last collider, body and vehicle entry have
// gone, so that nothing gathered in the broadphase or solver carries over to what is added next.
// The fresh flag keeps repeated calls on an empty world from rebuilding it.
void PhysicsWorld::Impl::AfreshWhenEmpty() {
  if (fresh || !colliders.empty() || !bodies.empty() || !vehicles.empty()) return;
  // Build makes a world with Bullet's default gravity, so the current one is carried across by
  // hand.
  btVector3 gravity = world->getGravity();
  // The reverse of the order in Build: the world's destructor still uses the broadphase and the
  // dispatcher.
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

PhysicsWorld::Impl::~Impl() {
  // Vehicles go first, while the world and their chassis bodies still exist. Then each object
  // leaves the world before the entry that owns it is freed, so Bullet is not left with a dangling
  // pointer.
  vehicles.clear();
  for (auto& c : colliders)
    if (c->object) world->removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b->inWorld) world->removeRigidBody(b->body.get());
  world.reset();
  colliders.clear();
  bodies.clear();
}

VehicleEntry* PhysicsWorld::Impl::FindVehicle(const Rigidbody* chassis) const {
  for (const auto& v : vehicles)
    if (v->chassis == chassis) return v.get();
  return nullptr;
}

// Finds the nearest Rigidbody on the object or above it that has been added to this world; others
// are passed over. The memo holds the answer for each object asked, null included, so it is good
// only while the hierarchy and byBody stay unchanged. With wheel under axle under car and the body
// on the car, the first wheel stores three answers, and a second wheel on that axle stops at the
// axle.
Rigidbody* PhysicsWorld::Impl::OwnerOf(const GameObject* start, OwnerMemo& seen) const {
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

// Forgets the pairs without sending an exit event. If the collider stays and still touches at the
// next step, the pair counts as new and its enter event is sent again.
void PhysicsWorld::Impl::DropPairsOf(std::uint64_t id) {
  std::erase_if(triggerPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
  std::erase_if(contactPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderEntry& e) {
  if (!e.object) return;
  world->removeCollisionObject(e.object.get());
  e.object.reset();
}

// A collider is in Bullet either as an object of its own or as a part of its owner's compound;
// this undoes both. The entry itself stays in the lists.
void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
  RemoveStandalone(e);
  if (e.inCompound) {
    auto it = byBody.find(e.owner);
    if (it != byBody.end()) {
      BodyEntry& b = *it->second;
      // The part must be off the list before the rebuild, or the new compound would contain it
      // again.
      std::erase(b.parts, &e);
      RebuildBody(b);
    }
    e.inCompound = false;
  }
  e.owner = nullptr;
}

// Touches no Bullet object, so Detach has to come first. The list erase is last because it frees
// the entry, whose id and slot are read until then.
void PhysicsWorld::Impl::EraseCollider(ColliderEntry* e) {
  byCollider.erase(e->collider);
  byId.erase(e->id);
  DropPairsOf(e->id);
  colliders.erase(e->slot);
}

// ---------------------------------------------------------------- installation

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  impl_->world->setGravity(ToBt(gravity_));
  Worlds()[engine_] = this;
}

PhysicsWorld::~PhysicsWorld() {
  auto it = Worlds().find(engine_);
  // Another world may have been registered for the same engine since; its entry must stay.
  if (it != Worlds().end() && it->second == this) Worlds().erase(it);
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (PhysicsWorld* existing = Of(&engine)) return *existing;
  // The engine's step function owns the world, so the world lives exactly as long as the
  // engine: it is still there while the engine tears its objects down, and goes with it.
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
  PhysicsWorld& ref = *world;
  engine.SetPhysicsStep([world](float seconds) { world->Step(seconds); });
  // A strong pointer here would give the world a second owner and keep it alive after the step
  // function has let go of it.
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
  // Components enabled before the installation are picked up here. The add functions ignore what
  // they already hold.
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
  // Bullet's world hands new gravity only to active bodies it contains; this loop also reaches
  // sleeping bodies and those currently out of the world.
  for (auto& b : impl_->bodies)
    if (b->body && b->rb->useGravity) b->body->setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& m = *impl_;
  if (m.byCollider.count(&collider)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &collider;
  // Colliders and bodies draw from one counter that is not reset, so a new collider at a freed
  // address cannot be mistaken for the old one in the stored pairs.
  e->id = m.nextId++;
  m.byCollider[&collider] = e.get();
  m.byId[e->id] = e.get();
  m.colliders.push_back(std::move(e));
  m.colliders.back()->slot = std::prev(m.colliders.end());
  // No Bullet object is made here; the flag makes the next Step or Raycast call Reconcile.
  m.dirty = true;
  m.fresh = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Impl& m = *impl_;
  auto it = m.byCollider.find(&collider);
  if (it == m.byCollider.end()) return;
  ColliderEntry* e = it->second;
  // Detach needs the entry's owner to rebuild the compound, so it runs before the entry is freed.
  // The stored pairs go with the entry, and no exit hooks are called.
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
  // Only the built vehicle is dropped, before its chassis leaves the world. The entry keeps its
  // wheel setup until RemoveVehicle, and while it exists AfreshWhenEmpty does not replace the
  // world.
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
  // The entry owns the Bullet body, so it is freed only after the vehicle, the world and the
  // colliders have let go of it.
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
  // The body's object is added only when it differs from the collider's own, so a collider beside
  // its Rigidbody hears an event once.
  std::vector<GameObject*> out;
  if (c.gameObject()) out.push_back(c.gameObject());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject())
    out.push_back(rb->gameObject());
  return out;
}

// Calls the hook on the components of each listener. An exception is logged and the remaining
// components still get the event.
template <class F>
void Deliver(const Collider& self, const char* hook, F&& call) {
  for (GameObject* o : Listeners(self)) {
    // Tested just before each object's turn, because a hook on the first listener may have
    // switched off or destroyed the second.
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
  // Tested again in case the sync above has raised the flag, so the bodies are synced against a
  // reconciled world.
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

  // Both sets are sorted by key, as set_difference requires. With (1,2) and (1,5) stored and (1,5)
  // and (3,4) found now, (3,4) is entered and (1,2) is exited.
  std::vector<Impl::PairKey> entered, exited;
  std::set_difference(triggers.begin(), triggers.end(), m.triggerPairs.begin(),
                      m.triggerPairs.end(), std::back_inserter(entered));
  std::set_difference(m.triggerPairs.begin(), m.triggerPairs.end(), triggers.begin(),
                      triggers.end(), std::back_inserter(exited));
  // Contacts are reported only when they begin; a pair that stays in contact or parts sends
  // nothing.
  std::vector<std::pair<Impl::PairKey, Impl::ContactInfo>> touched;
  for (const auto& [key, info] : contacts)
    if (!m.contactPairs.count(key)) touched.emplace_back(key, info);
  // The stored pairs are updated before any hook runs. A hook that removes a collider also drops
  // its pairs, and storing the sets afterwards would bring them back.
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
    // Looked up again because the hooks on the first side may have removed either collider.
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
  // A collider without a body counts as standing still.
  auto velocityOf = [](const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->velocity : Vector3(0.0f);
  };
  // Each side gets the other's collider, the velocities subtracted its own minus the other's, and
  // a normal of opposite sign. If a moves at 10 along x and b at 4, a is told 6 and b is told -6,
  // unless a's hooks change a velocity in between.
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
  // Colliders added or changed since the last step must be in Bullet before the ray is tested.
  if (m.dirty) m.Reconcile();
  float length = glm::length(direction);
  // Written as a negated comparison so that a NaN distance is refused too. A direction of almost
  // no length cannot be normalised.
  if (length < 1e-6f || !(maxDistance > 0.0f)) return false;
  Vector3 dir = direction / length;
  // Bullet's ray test wants an end point: a ray "to infinity" stops far beyond any track.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1.0e6f;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * reach);
  const btCollisionObject* skip = nullptr;
  if (ignore) {
    auto it = m.byBody.find(ignore);
    // An ignored body that is not in this world leaves skip null, and the ray then tests
    // everything.
    if (it != m.byBody.end()) skip = it->second->body.get();
  }
  struct Callback : physics_records::PreciseRay {
    Callback(const btVector3& a, const btVector3& b) : PreciseRay(a, b) {}
    // Decides which objects the ray may hit. Triggers are recognised by their lack of contact
    // response, and a body without collider parts has nothing a ray should stop at.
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
  // Has to run before hasHit and the hit fields are read.
  callback.Finish();
  if (!callback.hasHit()) return false;
  // The caller may pass null to learn only whether something was hit. On a miss the record is left
  // untouched.
  if (hit) {
    hit->point = FromBt(callback.m_hitPointWorld);
    hit->normal = glm::normalize(FromBt(callback.m_hitNormalWorld));
    // The fraction runs along the whole segment and dir has length one, so a reach of 50 and a
    // fraction of 0.2 give a distance of 10.
    hit->distance = callback.m_closestHitFraction * reach;
    const btCollisionObject* o = callback.m_collisionObject;
    // For a compound the part is the child's index; for a triangle mesh it is the triangle.
    int part = o->getUserIndex() == kBodyTag ? callback.part : 0;
    hit->collider = m.ColliderOfObject(o, part);
  }
  return true;
}

// Maps a pixel to -1..1 within the camera's viewport, then to a ray from the near plane. On a full
// 1280 by 800 screen, pixel (960, 400) gives nx 0.5, ny 0 and aspect 1.6; with a field of view of
// 60 degrees the local direction is about (0.46, 0, 1) before it is turned and normalised.
Ray PhysicsWorld::ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
  const Engine* engine = camera.gameObject() ? camera.gameObject()->engine() : nullptr;
  float width = engine ? static_cast<float>(engine->screenWidth()) : 1280.0f;
  float height = engine ? static_cast<float>(engine->screenHeight()) : 800.0f;
  const Rect& vp = camera.viewport;
  float x0 = std::clamp(vp.x, 0.0f, 1.0f) * width;
  float y0 = std::clamp(vp.y, 0.0f, 1.0f) * height;
  // The far edge is clamped before the near one is subtracted, so a viewport reaching past the
  // screen is cut to its visible part: x 0.5 and width 1 on 1280 pixels leave 640. The minimum of
  // one pixel prevents a division by zero.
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
  // Orthographic rays are parallel: the pixel shifts the origin and the direction stays the
  // camera's forward, +z. orthographicSize is half the height of the view.
  if (camera.orthographic) {
    Vector3 local(nx * camera.orthographicSize * aspect, ny * camera.orthographicSize, nearClip);
    ray.origin = t.position() + r * local;
    ray.direction = glm::normalize(r * Vector3(0, 0, 1));
    return ray;
  }
  // The clamp keeps the half angle below 90 degrees, where the tangent has no finite value.
  float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
  Vector3 local(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
  // local has a z of 1, so scaling it by nearClip puts the origin on the near plane; distances
  // along the ray count from there, not from the camera.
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
  // The vehicle built from the old wheels is dropped. Inputs and states are reset to the length of
  // the new setup, so one wheel index fits all three lists and earlier inputs are lost.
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
  // Forcing the state overrides even DISABLE_DEACTIVATION, which a plain setActivationState leaves
  // in place, so the chassis can fall asleep again like other bodies.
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
  // Input for an unknown vehicle or wheel index is dropped silently.
  if (!v || wheel >= v->inputs.size()) return;
  v->inputs[wheel] = in;
}

const VehicleWheelState* PhysicsWorld::VehicleWheel(const Rigidbody& chassis,
                                                    std::size_t wheel) const {
  const VehicleEntry* v = impl_->FindVehicle(&chassis);
  if (!v || wheel >= v->states.size()) return nullptr;
  // Points into the entry's own list, so it must not be kept across SetVehicle or RemoveVehicle
  // for this chassis.
  return &v->states[wheel];
}

}  // namespace cw
