#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// On the player's car: follows the car round the waypoint ring, shows the wrong-way warning
// while the car points more than MaxAngle degrees away from the racing direction, and on
// "ResetCar" puts the car exactly on the reset target (the waypoint behind the one ahead),
// position and rotation only, at most once every 4 seconds. The player's car is never reset
// by itself.
class CarResetAndWrongWay : public Component {
 public:
  GameObject* waypointContainer = nullptr;
  std::vector<GameObject*> waypoints;
  int currentWaypoint = 0;
  GameObject* wayPoint = nullptr;  // the reset target
  int myWayPoint = 0;              // waypoints reached since the start; never wrapped
  float dist = 5.0f;               // reach radius
  int angle = 0;                   // whole degrees against the reset target's forward
  GameObject* WrongWayHUD = nullptr;
  bool reset = true;  // a reset may be performed now
  int mag = 0;        // last distance to the waypoint ahead, truncated
  int MaxAngle = 90;

  static constexpr double kLockout = 4.0;

  void GetWaypoints();
  void NavigateTowardsWaypoint();
  void ResetCar();
  Routine Reset();

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<CarResetAndWrongWay>& t);
};

}  // namespace cw
