#pragma once

#include <vector>

#include "packages/ads/HouseCreative.h"

namespace cw {

// The game's own full-screen ads, which the window's ad backend serves: interstitials that
// point the player at the game's tracks, garage and career, and the rewarded video of the
// free-credits offer. Pictures are the renderer's procedural textures in the theme's colours.
std::vector<HouseCreative> HouseCreatives();

}  // namespace cw
