/*
 * Draws its texture as a sliced quad, so border pixels keep their size at any rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

namespace cw {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("texture", &Image::texture).Field("color", &Image::color);
  ReflectLayout(t);
}

void Image::Describe(DrawList& out, const DrawContext& context) const {
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  // TintOn gets the same rectangle that is drawn, so the pressed tint matches the visible area.
  out.Sliced(r, texture.empty() ? std::string("texture/white") : texture.id,
             Tint(color, Button::TintOn(*this, context, r)));
}

}  // namespace cw
