#pragma once

namespace cw {

// Adds the track builder to the type registry, after the race-position package whose sensors
// and tracker it builds. Safe to call again.
void RegisterTrackPackage();

}  // namespace cw
