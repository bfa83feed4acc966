#pragma once

namespace cw {

// Registers the season screens, the quick races and the versus panel, after the state layer.
// Safe to call again.
void RegisterSeasonComponents();

}  // namespace cw
