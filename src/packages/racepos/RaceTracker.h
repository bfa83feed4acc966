#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLaps;
class CarPosition;
class PositionSensor;

// Ranks the registered cars along a chain of sensor rows numbered in driving order. Each frame
// it looks where every car has moved since the last frame: crossing the row it must pass next
// (forward, within a post's width) counts that row; crossing the lowest row again after the
// highest completes a lap, and completing the last lap finishes the car. Cars start behind the
// lowest row, so their first crossing of it starts lap 1 rather than ending a lap.
//
// Cars are ranked by rows passed, then by the distance to the row each must pass next; ties
// keep the order of registration, so the same race ranks the same way every run. A car that
// has finished keeps the place it finished in, and the others are ranked into the places left.
class RaceTracker : public Component {
 public:
  int laps = 2;
  std::vector<PositionSensor*> sensors;  // every post of every row, in the order added
  std::vector<CarPosition*> cars;        // in the order registered
  float lowestSensor = 0.0f;
  float highestSensor = 0.0f;

  void AddSensor(PositionSensor* sensor);
  // Ranks the car from now on. A car without its lap component beside it cannot be counted
  // and is refused with an error, as is one registered twice.
  void AddCar(CarPosition* car);
  // The lowest and highest row numbers, and the first and last rows marked on their posts.
  void RecordSensorRange();
  void Update() override;

  static void Reflect(TypeBuilder<RaceTracker>& t);

 private:
  void Follow(CarPosition& car);
  void Pass(CarPosition& car, CarLaps& lap, float row);
  void Rank();
  float RowAfter(const CarPosition& car) const;
  bool RowCrossed(float row, Vector3 from, Vector3 to) const;
  float DistanceToRow(float row, Vector3 at) const;

  bool rangeKnown_ = false;
};

}  // namespace cw
