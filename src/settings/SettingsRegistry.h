#pragma once

namespace cw {

// Registers the settings screens' and the sound's components, after the state layer.
void RegisterSettingsComponents();

}  // namespace cw
