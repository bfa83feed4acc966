#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Which point of the screen a widget's reference rectangle hangs from. Scene files name the
// values topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
const std::vector<std::string>& EnumNames<Anchor>::Get();

// Widgets are laid out once, on a 1280 x 800 reference screen; this maps that layout onto the
// real screen so that a widget keeps its distance to its anchor, scaled by the fitting factor.
class UiLayout {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 800.0f;

  // The anchor as fractions of the screen (0, 0.5 or 1 each), y downward.
  static Vector2 AnchorFraction(Anchor anchor);
  // The uniform factor that fits the reference screen into this one.
  static float Scale(int screenWidth, int screenHeight);
  // The screen rectangle (pixels, origin top left) of a reference rectangle.
  static Rect ScreenRect(const Rect& reference, Anchor anchor, int screenWidth, int screenHeight);
};

}  // namespace cw
