#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A ranked car's progress along the rows of sensors and its place in the race. The tracker
// writes every field; the game reads `position` and `carCount`.
class CarPosition : public Component {
 public:
  int position = 0;         // counted from 0, the leader
  int carCount = 0;         // cars the tracker ranks
  float lastSensor = 0.0f;  // number of the last row passed; 0 before the start line
  float nextSensor = 0.0f;  // the row the car must pass next
  int sensorsPassed = 0;    // rows passed in order since the start, over every lap
  float distanceToNext = 0.0f;

  static void Reflect(TypeBuilder<CarPosition>& t);

 private:
  friend class RaceTracker;
  // Where the car stood at the tracker's last look, for the crossing test.
  Vector3 lastSeen_{0.0f, 0.0f, 0.0f};
  bool seen_ = false;
  // Set once the car has finished and its position no longer moves.
  bool frozen_ = false;
};

}  // namespace cw
