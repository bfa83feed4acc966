#pragma once

#include "platform/ui/Theme.h"

namespace cw {

// The game's look: the copper accent, the night-blue menu panels, and the colour names its
// scenes use ("copper", "night").
class GameTheme {
 public:
  static Theme Make();
  // Puts it in force for every widget, the GUI pass and the asset names.
  static void Use();
};

}  // namespace cw
