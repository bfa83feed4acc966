/*
 * Lists the lap fields by name, so the type registry can reach them.
 */
#include "packages/racepos/CarLaps.h"

namespace cw {

void CarLaps::Reflect(TypeBuilder<CarLaps>& t) {
  t.Field("currentLap", &CarLaps::currentLap)
      .Field("lastLap", &CarLaps::lastLap)
      .Field("finished", &CarLaps::finished);
}

}  // namespace cw
