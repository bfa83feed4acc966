#include "platform/ui/Sprite.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

namespace cw {

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
  t.Field("spriteName", &Sprite::spriteName)
      .Field("color", &Sprite::color)
      .Field("fillAmount", &Sprite::fillAmount_, &Sprite::OnFillAmountChanged);
  ReflectLayout(t);
}

void Sprite::SetFillAmount(float amount) {
  // A ratio computed from a zero total arrives as NaN; an empty bar is the honest picture.
  if (!(amount >= 0.0f)) amount = 0.0f;
  if (amount > 1.0f) amount = 1.0f;
  fillAmount_ = amount;
}

std::string Sprite::textureId() const {
  if (spriteName.empty()) return "texture/white";
  bool fullId = spriteName.find('/') != std::string::npos && spriteName.rfind("texture/", 0) == 0;
  return fullId ? spriteName : "texture/" + spriteName;
}

void Sprite::Describe(DrawList& out, const DrawContext& context) const {
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  Color tinted = Tint(color, Button::TintOn(*this, context, r));
  if (fillAmount_ >= 1.0f) {
    out.Sliced(r, textureId(), tinted);
  } else if (fillAmount_ > 0.0f) {
    // The left part of the picture, not the whole one squeezed: a bar that empties.
    out.Quad({r.x, r.y, r.width * fillAmount_, r.height}, textureId(), tinted,
             {0, 0, fillAmount_, 1});
  }
}

}  // namespace cw
