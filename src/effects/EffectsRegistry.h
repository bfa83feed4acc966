#pragma once

namespace cw {

// Registers the presentation effects' components, after the state layer.
void RegisterEffectsComponents();

}  // namespace cw
