#include "race/CarResetAndWrongWay.h"

#include "packages/vehicle/AIDriver.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "race/WaypointRing.h"
#include "state/MessageNames.h"

namespace cw {

void CarResetAndWrongWay::Reflect(TypeBuilder<CarResetAndWrongWay>& t) {
  t.Field("waypointContainer", &CarResetAndWrongWay::waypointContainer)
      .Field("waypoints", &CarResetAndWrongWay::waypoints)
      .Field("currentWaypoint", &CarResetAndWrongWay::currentWaypoint)
      .Field("wayPoint", &CarResetAndWrongWay::wayPoint)
      .Field("myWayPoint", &CarResetAndWrongWay::myWayPoint)
      .Field("dist", &CarResetAndWrongWay::dist)
      .Field("angle", &CarResetAndWrongWay::angle)
      .Field("WrongWayHUD", &CarResetAndWrongWay::WrongWayHUD)
      .Field("reset", &CarResetAndWrongWay::reset)
      .Field("mag", &CarResetAndWrongWay::mag)
      .Field("MaxAngle", &CarResetAndWrongWay::MaxAngle)
      .Message(msg::ResetCar, &CarResetAndWrongWay::ResetCar);
}

void CarResetAndWrongWay::Start() {
  GetWaypoints();
  if (!WrongWayHUD)
    Log::Error("CarResetAndWrongWay on " + gameObject()->path() + " has no WrongWayHUD");
}

// A track without the ring cannot say which way is wrong nor where to reset to: one error,
// and the car simply goes without recovery.
void CarResetAndWrongWay::GetWaypoints() {
  Engine* engine = gameObject()->engine();
  waypointContainer = engine ? engine->Find(waypoint_ring::kContainerName) : nullptr;
  if (!waypointContainer) {
    Log::Error("CarResetAndWrongWay on " + gameObject()->path() + ": no object named \"" +
               waypoint_ring::kContainerName + "\"");
    return;
  }
  waypoints = waypoint_ring::Below(*waypointContainer);
  if (waypoints.empty())
    Log::Error("CarResetAndWrongWay on " + gameObject()->path() + ": no waypoints");
}

void CarResetAndWrongWay::NavigateTowardsWaypoint() {
  // The three progress fields go in together because nothing else in this class assigns them; the
  // warning and the reset both depend on what this call leaves in wayPoint.
  float d = waypoint_ring::Navigate(*transform(), waypoints, dist,
                                    {currentWaypoint, wayPoint, myWayPoint});
  // A negative result carries no distance, so mag keeps its last value; otherwise the fraction is
  // dropped and 7.9 becomes 7.
  if (d >= 0.0f) mag = static_cast<int>(d);
}

void CarResetAndWrongWay::Update() {
  // Must come before the angle is taken, or the angle would be measured against the previous
  // frame's waypoint.
  NavigateTowardsWaypoint();
  angle = waypoint_ring::AngleTo(*transform(), wayPoint);
  // The comparison is strict and in whole degrees: with MaxAngle at 90, an angle of 90 hides the
  // warning and 91 shows it.
  if (WrongWayHUD) WrongWayHUD->SetActive(angle > MaxAngle);
}

void CarResetAndWrongWay::ResetCar() {
  if (!reset) return;
  if (!wayPoint) {
    Log::Error("CarResetAndWrongWay on " + gameObject()->path() + ": no waypoint to reset to");
    return;
  }
  // Position and rotation only: the car keeps whatever speed it had.
  transform()->SetPosition(wayPoint->transform().position());
  transform()->SetRotation(wayPoint->transform().rotation());
  // Under the autopilot the driver picks the ring up again from where the car now stands.
  if (auto* driver = GetComponent<AIDriver>(); driver && driver->enabled()) driver->Rejoin();
  reset = false;
  StartRoutine(Reset());
}

Routine CarResetAndWrongWay::Reset() {
  co_await WaitForSeconds{kLockout};
  reset = true;
}

}  // namespace cw
