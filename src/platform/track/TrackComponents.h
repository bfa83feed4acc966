#pragma once

namespace cw {

// Adds the track builder to the type registry (after the race-position package, whose tracker
// it points at).
void RegisterTrackComponents();

}  // namespace cw
