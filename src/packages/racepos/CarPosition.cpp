/*
 * Lists the fields the tracker writes by name; the last seen point and the seen and frozen flags
 * stay out, as the tracker's working state.
 */
#include "packages/racepos/CarPosition.h"

namespace cw {

void CarPosition::Reflect(TypeBuilder<CarPosition>& t) {
  t.Field("position", &CarPosition::position)
      .Field("carCount", &CarPosition::carCount)
      .Field("lastSensor", &CarPosition::lastSensor)
      .Field("nextSensor", &CarPosition::nextSensor)
      .Field("sensorsPassed", &CarPosition::sensorsPassed)
      .Field("distanceToNext", &CarPosition::distanceToNext);
}

}  // namespace cw
