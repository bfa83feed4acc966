#include "platform/ui/UiLayout.h"

#include <algorithm>

namespace cw {

template <>
const std::vector<std::string>& EnumNames<Anchor>::Get() {
  static const std::vector<std::string> names = {"topLeft",    "top",    "topRight",
                                                 "left",       "center", "right",
                                                 "bottomLeft", "bottom", "bottomRight"};
  return names;
}

Vector2 UiLayout::AnchorFraction(Anchor anchor) {
  switch (anchor) {
    case Anchor::TopLeft:
      return {0.0f, 0.0f};
    case Anchor::Top:
      return {0.5f, 0.0f};
    case Anchor::TopRight:
      return {1.0f, 0.0f};
    case Anchor::Left:
      return {0.0f, 0.5f};
    case Anchor::Center:
      return {0.5f, 0.5f};
    case Anchor::Right:
      return {1.0f, 0.5f};
    case Anchor::BottomLeft:
      return {0.0f, 1.0f};
    case Anchor::Bottom:
      return {0.5f, 1.0f};
    case Anchor::BottomRight:
      return {1.0f, 1.0f};
  }
  // A value that came in as a bare integer out of range: the layout's origin is the safe guess.
  return {0.0f, 0.0f};
}

float UiLayout::Scale(int screenWidth, int screenHeight) {
  // A minimised window reports 0 x 0; widgets then shrink to nothing instead of flipping over.
  float w = static_cast<float>(std::max(screenWidth, 0));
  float h = static_cast<float>(std::max(screenHeight, 0));
  return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

Rect UiLayout::ScreenRect(const Rect& reference, Anchor anchor, int screenWidth, int screenHeight) {
  Vector2 f = AnchorFraction(anchor);
  float s = Scale(screenWidth, screenHeight);
  float anchorX = f.x * static_cast<float>(std::max(screenWidth, 0));
  float anchorY = f.y * static_cast<float>(std::max(screenHeight, 0));
  return Rect{anchorX + (reference.x - f.x * kReferenceWidth) * s,
              anchorY + (reference.y - f.y * kReferenceHeight) * s, reference.width * s,
              reference.height * s};
}

}  // namespace cw
