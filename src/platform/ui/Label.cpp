/*
 * Draws a text in its layout rectangle, with PixelSize choosing the glyph size that Describe
 * passes on.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawList.h"

namespace cw {

void Label::Reflect(TypeBuilder<Label>& t) {
  t.Field("text", &Label::text)
      .Field("color", &Label::color)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("shrinkToFit", &Label::shrinkToFit);
  ReflectLayout(t);
}

int Label::PixelSize(const DrawContext& context) const {
  const int size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.scale)));
  if (!shrinkToFit || text.empty()) return size;
  const float room = ScreenRect(context.screenWidth, context.screenHeight).width;
  // With fontSize 24 and scale 1.5 the size is 36 and the floor 18. The text is measured again at
  // each pixel size down, and at 18 the loop stops even if it is still too wide.
  const int smallest = std::max(1, size / 2);
  int fitted = size;
  while (fitted > smallest && static_cast<float>(context.TextWidth(text, fitted)) > room) --fitted;
  return fitted;
}

void Label::Describe(DrawList& out, const DrawContext& context) const {
  out.Text(ScreenRect(context.screenWidth, context.screenHeight), text, PixelSize(context),
           UiLayout::AnchorFraction(alignment), color);
}

}  // namespace cw
