#pragma once

namespace cw {

// The game's own icons, drawn by the engine's icon rasteriser under "texture/icon/<name>": the
// credit coin ("coin"), the rival's helmet ("helmet") and the game controller ("gamepad").
// Registered once, with the state layer's components.
void RegisterGameIcons();

}  // namespace cw
