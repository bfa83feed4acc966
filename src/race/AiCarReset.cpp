#include "race/AiCarReset.h"

#include "packages/vehicle/AIDriver.h"
#include "platform/base/Log.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "race/WaypointRing.h"

namespace cw {

namespace {

struct Cell {
  int x, y, z;
  bool operator==(const Cell&) const = default;
};

// Standing still means staying in the same 1-unit cell on all three axes.
Cell CellOf(Vector3 position) {
  return {static_cast<int>(position.x), static_cast<int>(position.y), static_cast<int>(position.z)};
}

}  // namespace

void AiCarReset::Reflect(TypeBuilder<AiCarReset>& t) {
  t.Field("waypointContainer", &AiCarReset::waypointContainer)
      .Field("waypoints", &AiCarReset::waypoints)
      .Field("currentWaypoint", &AiCarReset::currentWaypoint)
      .Field("wayPoint", &AiCarReset::wayPoint)
      .Field("myWayPoint", &AiCarReset::myWayPoint)
      .Field("dist", &AiCarReset::dist)
      .Field("reset", &AiCarReset::reset)
      .Field("mag", &AiCarReset::mag)
      .Field("MaxAngle", &AiCarReset::MaxAngle)
      .Field("angle", &AiCarReset::angle);
}

void AiCarReset::Start() {
  GetWaypoints();
  StartRoutine(StartReset());
}

void AiCarReset::GetWaypoints() {
  Engine* engine = gameObject()->engine();
  waypointContainer = engine ? engine->Find(waypoint_ring::kContainerName) : nullptr;
  if (!waypointContainer) {
    Log::Error("AiCarReset on " + gameObject()->path() + ": no object named \"" +
               waypoint_ring::kContainerName + "\"");
    return;
  }
  waypoints = waypoint_ring::Below(*waypointContainer);
  if (waypoints.empty()) Log::Error("AiCarReset on " + gameObject()->path() + ": no waypoints");
}

void AiCarReset::NavigateTowardsWaypoint() {
  waypoint_ring::Navigate(*transform(), waypoints, dist, {currentWaypoint, wayPoint, myWayPoint});
}

void AiCarReset::Update() {
  NavigateTowardsWaypoint();
  angle = waypoint_ring::AngleTo(*transform(), wayPoint);
  if (angle > MaxAngle) StartRoutine(WrongWayReset());
}

Routine AiCarReset::StartReset() {
  co_await WaitForSeconds{kFirstCheck};
  CheckReset();
}

Routine AiCarReset::WrongWayReset() {
  co_await WaitForSeconds{kWrongWayTime};
  ResetCar();
}

// One stuck check at a time: a reset that a wrong-way spell brings starts none beside the one
// already running, which sees the car moved and goes on from its new place. Left to add one
// each, the checks would pile up for as long as the race runs.
void AiCarReset::CheckReset() {
  Engine* engine = gameObject()->engine();
  if (stuckCheck_ != 0 && engine && engine->RoutineRunning(stuckCheck_)) return;
  stuckCheck_ = StartRoutine(AutoReset(transform()->position()));
}

Routine AiCarReset::AutoReset(Vector3 mypos) {
  const Cell remembered = CellOf(mypos);
  co_await WaitForSeconds{kStuckTime};
  stuckCheck_ = 0;  // this check ends here; the next one follows from this frame
  if (CellOf(transform()->position()) == remembered) {
    ResetCar();
  } else {
    CheckReset();
  }
}

void AiCarReset::ResetCar() {
  Log::Info("AI_CarReset");
  if (wayPoint) {
    transform()->SetPosition(wayPoint->transform().position());
    transform()->SetRotation(wayPoint->transform().rotation());
    // Put back at rest: carrying on with the slide or spin that turned it round would turn it
    // round again, and each wrong-way frame brings one more reset.
    if (auto* body = GetComponent<Rigidbody>()) {
      body->velocity = Vector3(0.0f);
      body->angularVelocity = Vector3(0.0f);
    }
    // The driver's own target may now lie behind the car or across the infield.
    if (auto* driver = GetComponent<AIDriver>()) driver->Rejoin();
  } else {
    Log::Error("AiCarReset on " + gameObject()->path() + ": no waypoint to reset to");
  }
  CheckReset();
}

}  // namespace cw
