#pragma once

namespace cw {

// Adds the race's component classes (car hooks, clock, laps, position, nitro, checkpoints) and
// their process-wide fields to the registries, after the state layer and the vehicle, track and
// race-position packages they stand on. Safe to call again.
void RegisterRaceComponents();

}  // namespace cw
