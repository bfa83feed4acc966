#pragma once

namespace cw {

// The game's version as a replay file names it. A replay only plays back exactly on the code
// that recorded it, so every release that changes how the game decides gets a new one.
inline constexpr const char* kGameVersion = "0.9.0";

}  // namespace cw
