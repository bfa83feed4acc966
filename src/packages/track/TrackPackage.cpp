/*
 * Adds the track builder to the type registry once per process, through a function-local static
 * whose initialiser runs only on the first call.
 */
#include "packages/track/TrackPackage.h"

#include "packages/racepos/RacePositionPackage.h"
#include "packages/track/TrackBuilder.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

void RegisterTrackPackage() {
  static const bool registered = [] {
    RegisterRacePositionPackage();
    TypeRegistry::Add<TrackBuilder>("TrackBuilder");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
