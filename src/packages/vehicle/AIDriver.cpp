#include "packages/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

constexpr float kKmh = 3.6f;
// A bend is judged by how much the ring turns over this many metres from where it starts.
constexpr float kBendWindow = 30.0f;
// The slowest the driver plans to take any bend, km/h.
constexpr float kSlowestBend = 25.0f;

Vector3 Flat(Vector3 v) {
  return {v.x, 0.0f, v.z};
}

float FlatDistance(Vector3 a, Vector3 b) {
  return glm::length(Flat(b - a));
}

// The turn between two directions on the ground, degrees 0..180.
float TurnBetween(Vector3 a, Vector3 b) {
  a = Flat(a);
  b = Flat(b);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-4f || lb < 1e-4f) return 0.0f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * math::kRad2Deg;
}

void CollectBelow(GameObject& parent, std::vector<GameObject*>& out) {
  for (const auto& child : parent.children()) {
    out.push_back(child.get());
    CollectBelow(*child, out);
  }
}

}  // namespace

void AIDriver::Reflect(TypeBuilder<AIDriver>& t) {
  t.Field("waypointContainer", &AIDriver::waypointContainer)
      .Field("waypoints", &AIDriver::waypoints)
      .Field("currentWaypoint", &AIDriver::currentWaypoint)
      .Field("lap", &AIDriver::lap)
      .Field("lookAhead", &AIDriver::lookAhead)
      .Field("reachRadius", &AIDriver::reachRadius)
      .Field("cornerSpeed", &AIDriver::cornerSpeed)
      .Field("brakingDecel", &AIDriver::brakingDecel)
      .Field("brakingLookAhead", &AIDriver::brakingLookAhead)
      .Field("steerGain", &AIDriver::steerGain)
      .Field("stuckSpeed", &AIDriver::stuckSpeed)
      .Field("stuckTime", &AIDriver::stuckTime)
      .Field("reverseTime", &AIDriver::reverseTime);
}

void AIDriver::GetWaypoints() {
  Engine* engine = gameObject()->engine();
  if (!waypointContainer && engine) waypointContainer = engine->Find(kWaypointContainer);
  if (!waypointContainer) return;
  waypoints.clear();
  CollectBelow(*waypointContainer, waypoints);
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size()))
    currentWaypoint = 0;
}

void AIDriver::OnEnable() {
  // The driver, not the keyboard, works this car's pedals while it is on.
  controller_ = GetComponent<VehicleController>();
  if (controller_ && !tookInput_) {
    savedPlayerInput_ = controller_->playerInput;
    controller_->playerInput = false;
    tookInput_ = true;
  }
}

void AIDriver::OnDisable() {
  if (tookInput_) {
    if (auto* c = GetComponent<VehicleController>()) c->playerInput = savedPlayerInput_;
  }
  tookInput_ = false;
}

void AIDriver::Start() {
  controller_ = GetComponent<VehicleController>();
  if (!controller_) {
    ReportMissing(*this, "VehicleController to drive");
    return;
  }
  if (waypoints.empty()) GetWaypoints();
  if (waypoints.empty()) {
    Log::Warning("AIDriver on " + gameObject()->path() +
                 ": no waypoints under \"WayPoint Container\"");
  }
}

Vector3 AIDriver::WaypointPosition(int index) const {
  int n = static_cast<int>(waypoints.size());
  int i = ((index % n) + n) % n;
  return waypoints[static_cast<std::size_t>(i)]->transform().position();
}

void AIDriver::Advance(Vector3 position) {
  int n = static_cast<int>(waypoints.size());
  for (int guard = 0; guard < n; ++guard) {
    Vector3 at = WaypointPosition(currentWaypoint);
    Vector3 along =
        Flat(waypoints[static_cast<std::size_t>(currentWaypoint)]->transform().forward());
    float d = FlatDistance(position, at);
    // Reached, or driven past it (beyond the line across the road there) while near.
    bool passed = glm::dot(Flat(position - at), along) > 0.0f && d < reachRadius * 3.0f;
    if (d >= reachRadius && !passed) return;
    currentWaypoint = (currentWaypoint + 1) % n;
    if (currentWaypoint == 0) ++lap;
  }
}

void AIDriver::Rejoin() {
  if (waypoints.empty()) GetWaypoints();
  int n = static_cast<int>(waypoints.size());
  if (n == 0) return;
  Vector3 here = transform()->position();
  Vector3 nose = Flat(transform()->forward());
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    GameObject* waypoint = waypoints[static_cast<std::size_t>(i)];
    if (!waypoint) continue;
    Vector3 to = Flat(waypoint->transform().position() - here);
    float d = glm::length(to);
    // Ahead of the car, along the way it faces.
    if (glm::dot(to, nose) > 0.0f && d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best >= 0) currentWaypoint = best;
  stuckFor_ = 0.0f;
  reverseLeft_ = 0.0f;
}

// The grip a bend allows goes with the square root of its radius, and over a window of fixed
// length the radius shrinks as the turn grows: `cornerSpeed` of the top speed for a right angle,
// more for gentler bends, all of it for the slightest.
float AIDriver::BendShare(float degrees) const {
  float share = math::Clamp01(degrees / 90.0f);
  if (share <= 0.0f) return 1.0f;
  return std::min(1.0f, cornerSpeed / std::sqrt(share));
}

float AIDriver::TurnRoundSpeed() const {
  return std::max(TopSpeed() * cornerSpeed, kSlowestBend);
}

// A boost raises the speed the driver aims for while it lasts. Over the top speed with no bend
// ahead (a boost just ended) the driver lifts rather than brakes.
float AIDriver::TopSpeed() const {
  float top = controller_->maxspeed;
  return controller_->boost ? top * (1.0f + controller_->boostSpeedBonus) : top;
}

Vector3 AIDriver::SteerTarget(Vector3 position) const {
  int n = static_cast<int>(waypoints.size());
  float remaining = lookAhead;
  Vector3 from = position;
  for (int k = 0; k <= n; ++k) {
    Vector3 to = WaypointPosition(currentWaypoint + k);
    float segment = FlatDistance(from, to);
    if (segment >= remaining && segment > 1e-4f) return from + (to - from) * (remaining / segment);
    remaining -= segment;
    from = to;
  }
  return from;
}

Vector3 AIDriver::StepPosition(int index) const {
  int n = static_cast<int>(waypoints.size());
  auto i = static_cast<std::size_t>(((index % n) + n) % n);
  if (stepRead_[i] != step_) {
    stepPositions_[i] = waypoints[i]->transform().position();
    stepRead_[i] = step_;
  }
  return stepPositions_[i];
}

float AIDriver::SafeSpeed(Vector3 position) const {
  int n = static_cast<int>(waypoints.size());
  if (stepRead_.size() != waypoints.size()) {
    stepPositions_.assign(waypoints.size(), Vector3(0.0f));
    stepRead_.assign(waypoints.size(), 0);
  }
  ++step_;
  float top = TopSpeed();
  float best = top;
  float distance = FlatDistance(position, StepPosition(currentWaypoint));
  for (int k = 0; k < n && distance < brakingLookAhead; ++k) {
    int i = currentWaypoint + k;
    // How far the ring turns from waypoint i over the next few tens of metres.
    float bend = 0.0f;
    float run = 0.0f;
    for (int j = 0; j < n && run < kBendWindow; ++j) {
      Vector3 prev = StepPosition(i + j - 1);
      Vector3 here = StepPosition(i + j);
      Vector3 next = StepPosition(i + j + 1);
      bend += TurnBetween(here - prev, next - here);
      run += FlatDistance(here, next);
    }
    float corner = std::max(top * BendShare(bend), kSlowestBend) / kKmh;
    // The speed from which the car can still brake down to the bend's speed in time.
    float allowed = std::sqrt(corner * corner + 2.0f * brakingDecel * distance) * kKmh;
    best = std::min(best, allowed);
    distance += FlatDistance(StepPosition(i), StepPosition(i + 1));
  }
  return best;
}

void AIDriver::FixedUpdate() {
  VehicleController* car = GetComponent<VehicleController>();
  controller_ = car;
  if (!car) return;
  float dt = gameObject()->engine()->fixedDeltaTime();
  std::erase(waypoints, nullptr);
  if (waypoints.empty()) {
    retryFindIn_ -= dt;
    if (retryFindIn_ <= 0.0f) {
      retryFindIn_ = 1.0f;
      GetWaypoints();
    }
    if (waypoints.empty()) {
      car->gasInput = 0.0f;
      car->steerInput = 0.0f;
      return;
    }
  }
  int n = static_cast<int>(waypoints.size());
  if (currentWaypoint < 0 || currentWaypoint >= n) currentWaypoint = 0;

  const Transform& me = *transform();
  Vector3 position = me.position();
  Advance(position);
  Vector3 target = SteerTarget(position);
  Vector3 local = me.InverseTransformDirection(target - position);
  float angle = std::atan2(local.x, local.z) * math::kRad2Deg;
  float steer = std::clamp(angle * steerGain / std::max(car->steerLimit(), 1.0f), -1.0f, 1.0f);

  float forward = car->forwardSpeed() * kKmh;
  targetSpeed_ = SafeSpeed(position);
  // Facing well away from the target: slow down enough to turn round.
  if (std::abs(angle) > 60.0f) targetSpeed_ = std::min(targetSpeed_, TurnRoundSpeed());

  if (reverseLeft_ > 0.0f) {
    reverseLeft_ -= dt;
    car->gasInput = 0.0f;
    car->brakeInput = 1.0f;
    car->handbrakeInput = 0.0f;
    car->steerInput = -steer;  // backing up, the nose swings the other way
    return;
  }

  float gas = 0.0f;
  float brake = 0.0f;
  if (forward < targetSpeed_ - 2.0f) {
    gas = std::clamp((targetSpeed_ - forward) / 10.0f, 0.35f, 1.0f);
  } else if (forward > targetSpeed_ + 3.0f && forward > 5.0f && targetSpeed_ < TopSpeed()) {
    brake = std::clamp((forward - targetSpeed_) / 20.0f, 0.2f, 1.0f);
  } else {
    gas = 0.3f;
  }
  car->gasInput = gas;
  car->brakeInput = brake;
  car->handbrakeInput = 0.0f;
  car->steerInput = steer;

  // Foot down and going nowhere: against a wall or another car. Back up for a moment.
  if (car->canControl && gas > 0.5f && car->speed() < stuckSpeed) {
    stuckFor_ += dt;
  } else {
    stuckFor_ = 0.0f;
  }
  if (stuckFor_ > stuckTime) {
    stuckFor_ = 0.0f;
    reverseLeft_ = reverseTime;
  }
}

}  // namespace cw
