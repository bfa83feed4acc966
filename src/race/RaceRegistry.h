#pragma once

namespace cw {

// Adds the race's component classes (clock, laps, position, nitro, checkpoints, the track
// builder and the race-position package they stand on) and their process-wide fields to the
// registries. Called once at start-up after RegisterEngineComponents().
void RegisterRaceComponents();

}  // namespace cw
