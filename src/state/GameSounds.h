#pragma once

namespace cw {

// Registers the recipes of the game's sounds with the engine's synthesiser, under the asset
// names the scenes use: "audio/engine" (a seamless loop; the car's pitch sets the revs),
// "audio/click", "audio/purchase", "audio/crash", "audio/nitro", "audio/pickup", "audio/beep"
// and "audio/go" (the countdown), "audio/final-lap", "audio/police-radio", and the looping
// "audio/menu-music" and "audio/race-music". Safe to call again.
void RegisterGameSounds();

}  // namespace cw
