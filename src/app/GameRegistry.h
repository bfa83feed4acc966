#pragma once

namespace cw {

// Adds every game component class and process-wide field to the registries. Called once at
// start-up after RegisterEngineComponents().
void RegisterGameComponents();

}  // namespace cw
