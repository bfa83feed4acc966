#pragma once

namespace cw {

// Adds the engine's own component classes (widgets, camera, lights, audio sources, physics
// bodies ...) to the type registry. Called once at start-up, before any scene is built.
void RegisterEngineComponents();

}  // namespace cw
