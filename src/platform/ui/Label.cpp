/*
 * Describes its text as one draw list item, with the size scaled by the layout and the alignment
 * turned into fractions.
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
      .Field("alignment", &Label::alignment);
  ReflectLayout(t);
}

int Label::PixelSize(const DrawContext& context) const {
  // A fontSize of 24 at scale 0.5 gives 12; at scale 0.01 it rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.scale)));
}

void Label::Describe(DrawList& out, const DrawContext& context) const {
  out.Text(ScreenRect(context.screenWidth, context.screenHeight), text, PixelSize(context),
           UiLayout::AnchorFraction(alignment), color);
}

}  // namespace cw
