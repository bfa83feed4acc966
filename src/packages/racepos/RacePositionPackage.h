#pragma once

namespace cw {

// Adds the race-position package's components (sensors, the tracker, the per-car position and
// lap components) to the type registry, after the engine's. Safe to call again.
void RegisterRacePositionPackage();

}  // namespace cw
