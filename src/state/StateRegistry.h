#pragma once

namespace cw {

// Registers the state layer after the engine's components (its session and hand-over fields
// register themselves where they are declared). Safe to call again; every subsystem calls it
// first.
void RegisterStateComponents();

}  // namespace cw
