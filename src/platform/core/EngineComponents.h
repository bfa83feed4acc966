#pragma once

namespace cw {

// Adds the engine's own component classes (widgets, camera, lights, audio sources, physics
// bodies ...) to the type registry. Safe to call more than once;
// every layer above calls it first.
void RegisterEngineComponents();

}  // namespace cw
