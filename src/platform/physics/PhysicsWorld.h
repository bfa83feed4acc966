#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

class Engine;
class Camera;
class Collider;
class Component;
class GameObject;
class Rigidbody;

// A line through the world: where it starts and which way it runs (unit length).
struct Ray {
  Vector3 origin{0.0f, 0.0f, 0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
};

// What a ray cast met first.
struct RaycastHit {
  Vector3 point{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;  // from the ray's origin, world units
  Collider* collider = nullptr;

  // The body the collider moves with (nullptr for a static collider).
  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
};

// Whether a query sees trigger colliders. Game queries ("where is the ground") mostly want to
// look through checkpoints and pickups, so Ignore is the default.
enum class TriggerQuery { Ignore, Collide };

// One wheel of a ray-cast vehicle as the vehicle package describes it to the physics. Positions
// are in the chassis object's local frame (not scaled); the wheel hangs down the chassis' -y.
struct VehicleWheelSetup {
  Vector3 connectionPoint{0.0f, 0.0f, 0.0f};  // top of the suspension
  float radius = 0.34f;
  float suspensionRestLength = 0.2f;
  float suspensionTravel = 0.3f;      // the most the spring compresses, world units
  float suspensionStiffness = 30.0f;  // per unit of chassis mass
  float dampingCompression = 2.4f;
  float dampingRelaxation = 3.8f;
  float frictionSlip = 1.6f;            // grip: the friction coefficient of the tyre on the road
  float rollInfluence = 0.1f;           // 0: side forces act at the chassis' height, no roll at all
  float maxSuspensionForce = 60000.0f;  // newtons
  bool front = false;
};

// What the vehicle package asks of one wheel for the next physics step.
struct VehicleWheelInput {
  float engineForce = 0.0f;    // newtons along the wheel's forward direction; negative backs up
  float brakeForce = 0.0f;     // newtons at most against the wheel's rolling
  float steerRadians = 0.0f;   // about the chassis' up axis; positive turns towards +x
  float frictionScale = 1.0f;  // multiplies the wheel's grip for this step (handbrake slides)
};

// What one wheel did in the last physics step.
struct VehicleWheelState {
  bool grounded = false;
  Vector3 contactPoint{0.0f, 0.0f, 0.0f};
  Vector3 contactNormal{0.0f, 1.0f, 0.0f};
  Collider* ground = nullptr;
  float suspensionLength = 0.0f;  // from the connection point to the wheel's centre
  float suspensionForce = 0.0f;   // newtons
  // 1 while the tyre holds the road; below 1 it asked more of the road than grip allows.
  float skidInfo = 1.0f;
  Vector3 forward{0.0f, 0.0f, 1.0f};  // along the ground, world
  Vector3 axle{1.0f, 0.0f, 0.0f};     // towards the car's right, world
  // The chassis' velocity at the contact point, split along `forward` and `axle`.
  float forwardSpeed = 0.0f;
  float sidewaysSpeed = 0.0f;
};

// The rigid-body world of one engine, on Bullet. Rigidbody and Collider components join it when
// they are enabled on an active object and leave it when they are disabled, deactivated or
// destroyed; the world builds what they describe at the start of its next step. Every step:
// bodies that follow their Transform (kinematic and static ones, triggers, and dynamic bodies a
// game moved by hand) take it up, the simulation advances one fixed step, dynamic bodies write
// their pose and velocity back, and trigger and contact callbacks are delivered.
class PhysicsWorld {
 public:
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Gives the engine its physics: plugs the step into the engine's fixed steps and listens for
  // freed objects. The world lives as long as the engine; a second call returns the same world.
  // Colliders and bodies already live in the engine's scene join at once.
  static PhysicsWorld& Install(Engine& engine);
  // The world of an engine, or nullptr when none was installed.
  static PhysicsWorld* Of(const Engine* engine);
  static PhysicsWorld* For(const Component& component);

  Engine& engine() const { return *engine_; }
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);

  // One fixed step of `seconds`; the engine calls it after each FixedUpdate pass.
  void Step(float seconds);

  // ---- membership (the components call these themselves)
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // A collider's shape or trigger flag changed: rebuilt at the next step.
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  bool Contains(const Collider& collider) const;
  bool Contains(const Rigidbody& body) const;
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;

  // ---- queries
  // The first non-trigger (or, when asked, any) collider along the ray within maxDistance.
  // `ignore` leaves one body's colliders out (a car looking past itself).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
               TriggerQuery triggers = TriggerQuery::Ignore,
               const Rigidbody* ignore = nullptr) const;
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit,
               TriggerQuery triggers = TriggerQuery::Ignore) const {
    return Raycast(ray.origin, ray.direction, maxDistance, hit, triggers);
  }
  // Through a point of the screen in pixels, origin bottom left (Input::mousePosition()).
  bool Raycast(const Camera& camera, Vector2 screenPoint, float maxDistance, RaycastHit* hit,
               TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The ray from the camera through a screen point (pixels, origin bottom left), starting on
  // the near plane, as the renderer projects that camera.
  static Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);

  // ---- ray-cast vehicles (the vehicle package's wheels, simulated in the same step)
  // Replaces the wheels of the vehicle whose chassis is `chassis`; the chassis keeps simulating
  // as a rigid body, with the wheels' springs and tyre forces added each step.
  void SetVehicle(Rigidbody& chassis, std::vector<VehicleWheelSetup> wheels);
  void RemoveVehicle(const Rigidbody& chassis);
  bool HasVehicle(const Rigidbody& chassis) const;
  void SetVehicleInput(const Rigidbody& chassis, std::size_t wheel, const VehicleWheelInput& in);
  // The wheel as of the last step; nullptr for no such vehicle or wheel.
  const VehicleWheelState* VehicleWheel(const Rigidbody& chassis, std::size_t wheel) const;

 private:
  struct Impl;
  explicit PhysicsWorld(Engine& engine);

  Engine* engine_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
