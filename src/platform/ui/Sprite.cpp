#include "platform/ui/Sprite.h"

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

}  // namespace cw
