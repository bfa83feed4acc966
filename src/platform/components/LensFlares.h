#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Glare over the picture where bright lights are in view: a glow, a streak and ghosts towards
// the middle of the screen for each point light in sight (and the sun, with `sun`), fading
// with distance and hidden behind colliders. Decoration only, drawn at the quality levels that
// allow it.
class LensFlares : public Component {
 public:
  Color color{1.0f, 0.86f, 0.62f, 1.0f};
  float brightness = 0.8f;
  float size = 90.0f;           // of the glow, pixels on an 800-pixel-high screen
  float fadeDistance = 120.0f;  // metres at which a lamp's flare is gone
  bool sun = false;
  int maxFlares = 24;  // the nearest ones

  static void Reflect(TypeBuilder<LensFlares>& t);
};

}  // namespace cw
