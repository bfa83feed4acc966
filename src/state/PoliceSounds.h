#pragma once

namespace cw {

// Registers the cop chase's sounds with the engine's synthesiser: "audio/police-siren" (a
// seamless wailing loop), the radio chatter "audio/police-chatter-1" to "-3", and the radio
// calls "audio/police-roadblock", "audio/police-low-roadblock" and "audio/police-second-call".
// Safe to call again.
void RegisterPoliceSounds();

}  // namespace cw
