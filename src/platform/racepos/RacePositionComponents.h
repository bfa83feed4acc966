#pragma once

namespace cw {

// Adds the race-position package's components (sensors, the tracker, the per-car position and
// lap components) to the type registry.
void RegisterRacePositionComponents();

}  // namespace cw
