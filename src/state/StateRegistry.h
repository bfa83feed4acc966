#pragma once

namespace cw {

// Adds the session and hand-over fields of the state layer to the registries, after the
// engine's components. Safe to call again; every subsystem calls it first.
void RegisterStateComponents();

}  // namespace cw
