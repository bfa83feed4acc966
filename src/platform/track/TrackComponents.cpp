/*
 * Registers TrackBuilder in the type registry under the name "TrackBuilder".
 */
#include "platform/track/TrackComponents.h"

#include "platform/TypeRegistry.h"
#include "platform/track/TrackBuilder.h"

namespace cw {

void RegisterTrackComponents() {
  TypeRegistry::Add<TrackBuilder>("TrackBuilder");
}

}  // namespace cw
