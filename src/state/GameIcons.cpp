#include "state/GameIcons.h"

#include <algorithm>
#include <cmath>

#include "platform/render/IconShape.h"

namespace cw {

void RegisterGameIcons() {
  static const bool registered = [] {
    AddIconShape("coin", [](Vector2 p) {
      float disc = glm::length(p) - 0.8f;
      float groove = 0.06f - std::abs(glm::length(p) - 0.58f);
      return std::max(disc, groove);
    });
    AddIconShape("helmet", [](Vector2 p) {
      // A shell rounded on top and squared at the chin, with the visor cut out of it.
      float shell = std::max(glm::length(p - Vector2(0, 0.05f)) - 0.72f, -p.y - 0.6f);
      float chin = SdRoundBox(p - Vector2(0.08f, -0.38f), {0.62f, 0.24f}, 0.12f);
      float visor = SdRoundBox(p - Vector2(0.3f, 0.02f), {0.45f, 0.16f}, 0.08f);
      return std::max(std::min(shell, chin), -visor);
    });
    AddIconShape("gamepad", [](Vector2 p) {
      // A pad held in both hands: a body with two grips, a cross on the left and two
      // buttons on the right cut out of it.
      float body = SdRoundBox(p - Vector2(0, 0.1f), {0.62f, 0.3f}, 0.18f);
      float grips = std::min(glm::length(p - Vector2(-0.5f, -0.22f)) - 0.3f,
                             glm::length(p - Vector2(0.5f, -0.22f)) - 0.3f);
      Vector2 c = p - Vector2(-0.42f, 0.06f);
      float cross = std::min(SdBox(c, {0.17f, 0.055f}), SdBox(c, {0.055f, 0.17f}));
      float buttons = std::min(glm::length(p - Vector2(0.34f, 0.14f)) - 0.075f,
                               glm::length(p - Vector2(0.5f, -0.02f)) - 0.075f);
      return std::max(std::min(body, grips), -std::min(cross, buttons));
    });
    return true;
  }();
  (void)registered;
}

}  // namespace cw
