#include "platform/racepos/RacePositionComponents.h"

#include "platform/TypeRegistry.h"
#include "platform/racepos/CarLaps.h"
#include "platform/racepos/CarPosition.h"
#include "platform/racepos/PositionSensor.h"
#include "platform/racepos/RaceTracker.h"

namespace cw {

void RegisterRacePositionComponents() {
  // The tracker last, so that its reference fields name the classes they point at in errors.
  TypeRegistry::Add<PositionSensor>("PositionSensor");
  TypeRegistry::Add<CarLaps>("CarLaps");
  TypeRegistry::Add<CarPosition>("CarPosition");
  TypeRegistry::Add<RaceTracker>("RaceTracker");
}

}  // namespace cw
