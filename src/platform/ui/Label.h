#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace cw {

// A line of text on the screen.
class Label : public Widget {
 public:
  std::string text;
  Color color = Color::White();
  int fontSize = 24;
  // Where the text sits inside its rectangle; the same nine names as the anchor.
  Anchor alignment = Anchor::TopLeft;
  // A text too wide for the rectangle is drawn smaller, down to half of fontSize, before it
  // wraps: for texts the player writes (a name), which no layout can foresee.
  bool shrinkToFit = false;

  // fontSize on the screen: scaled with the layout (and shrunk to fit, when asked), never
  // below a pixel.
  int PixelSize(const DrawContext& context) const;
  // The text, white tinted by the colour, wrapped at the rectangle's width when too long.
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<Label>& t);
};

}  // namespace cw
