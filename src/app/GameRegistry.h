#pragma once

namespace cw {

// Adds every component class and process-wide field of the engine, the packages and the game
// to the registries. Safe to call again.
void RegisterGameComponents();

}  // namespace cw
