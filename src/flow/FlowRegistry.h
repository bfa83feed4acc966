#pragma once

namespace cw {

// Adds the scene-flow components (logo, splash, loading, menus) and their process-wide fields
// to the registries, after the state layer's. Safe to call again.
void RegisterFlowComponents();

}  // namespace cw
