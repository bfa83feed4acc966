#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class VehicleController;

// The computer driver: steers the VehicleController on its object round the waypoint ring under
// the object named "WayPoint Container" (every object below it, parents before children, in
// order; each waypoint's forward is the racing direction), aims at a point `lookAhead` metres
// down the ring, lifts and brakes for the bends ahead, and backs up a little when it is stuck.
class AIDriver : public Component {
 public:
  // --autopilot: the player's car is driven by an AIDriver too.
  static inline bool autopilot = false;

  GameObject* waypointContainer = nullptr;  // found by name when left empty
  std::vector<GameObject*> waypoints;       // filled from the container when left empty
  int currentWaypoint = 0;                  // the waypoint being driven to
  int lap = 0;                              // times the ring was gone round
  float lookAhead = 14.0f;                  // metres down the ring to steer at
  float reachRadius = 7.0f;                 // a waypoint this close counts as passed
  float cornerSpeed = 0.3f;                 // share of the top speed for a 90 degree bend
  float brakingDecel = 7.0f;                // m/s² the driver counts on to slow for a bend
  float brakingLookAhead = 70.0f;           // metres of ring looked at for bends
  float steerGain = 1.4f;
  float stuckSpeed = 4.0f;   // km/h below which a car with its foot down counts as stuck
  float stuckTime = 2.0f;    // seconds stuck before backing up
  float reverseTime = 1.2f;  // seconds backing up

  VehicleController* controller() const { return controller_; }
  bool recovering() const { return reverseLeft_ > 0.0f; }
  float targetSpeed() const { return targetSpeed_; }  // km/h wanted now
  // Builds `waypoints` from the container (used at Start; again after the ring changed).
  void GetWaypoints();
  // Heads for the nearest waypoint ahead of where the car now stands and faces, as a car put
  // back on the road (or let out of a lay-by) picks up the ring again; any backing up stops.
  void Rejoin();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<AIDriver>& t);

 private:
  Vector3 WaypointPosition(int index) const;
  void Advance(Vector3 position);
  Vector3 SteerTarget(Vector3 position) const;
  float SafeSpeed(Vector3 position) const;
  float TopSpeed() const;
  // The share of the top speed for a bend that turns this many degrees over kBendWindow.
  float BendShare(float degrees) const;
  // km/h for turning round when the way on lies well off the nose.
  float TurnRoundSpeed() const;
  // The ring's positions as one step reads them: each waypoint's world position is looked up
  // once per step however often the bend look-ahead visits it.
  Vector3 StepPosition(int index) const;

  VehicleController* controller_ = nullptr;
  mutable std::vector<Vector3> stepPositions_;
  mutable std::vector<std::uint64_t> stepRead_;
  mutable std::uint64_t step_ = 0;
  bool tookInput_ = false;
  bool savedPlayerInput_ = true;
  float stuckFor_ = 0.0f;
  float reverseLeft_ = 0.0f;
  float targetSpeed_ = 0.0f;
  float retryFindIn_ = 0.0f;
};

}  // namespace cw
