/*
 * Puts the four race-position component types in the type registry under their names, once per
 * process, with the engine's own types first.
 */
#include "packages/racepos/RacePositionPackage.h"

#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

void RegisterRacePositionPackage() {
  // The initialiser runs on the first call only; later calls find the static set.
  static const bool registered = [] {
    RegisterEngineComponents();
    TypeRegistry::Add<PositionSensor>("PositionSensor");
    TypeRegistry::Add<CarLaps>("CarLaps");
    TypeRegistry::Add<CarPosition>("CarPosition");
    TypeRegistry::Add<RaceTracker>("RaceTracker");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
