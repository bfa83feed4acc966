#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// On the computer's car: follows it round the waypoint ring like the player's recovery and
// puts it back on its reset target (the waypoint behind the one ahead) when it has pointed
// more than MaxAngle degrees against the racing direction for 2 seconds, or has stood in the
// same 1-unit cell for 3 seconds; it lands at rest. Stuck checks start 10 seconds into the scene
// and follow one another every 3 seconds until it ends. Each wrong-way frame schedules a reset of
// its own.
class AiCarReset : public Component {
 public:
  GameObject* waypointContainer = nullptr;
  std::vector<GameObject*> waypoints;
  int currentWaypoint = 0;
  GameObject* wayPoint = nullptr;  // the reset target
  int myWayPoint = 0;
  float dist = 5.0f;
  bool reset = true;  // kept beside the player's; nothing here reads it
  int mag = 0;        // likewise never written here
  int MaxAngle = 90;
  int angle = 0;

  static constexpr double kFirstCheck = 10.0;
  static constexpr double kStuckTime = 3.0;
  static constexpr double kWrongWayTime = 2.0;

  void GetWaypoints();
  void NavigateTowardsWaypoint();
  void ResetCar();
  Routine AutoReset(Vector3 mypos);
  void CheckReset();
  Routine StartReset();
  Routine WrongWayReset();

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<AiCarReset>& t);

 private:
  RoutineId stuckCheck_ = 0;  // the one stuck check running, 0 when none
};

}  // namespace cw
