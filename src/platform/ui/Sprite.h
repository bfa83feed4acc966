#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace cw {

// A picture from the UI atlas by name. fillAmount shows the left part of it only (bars,
// gauges); it is kept within 0..1 however it is set.
class Sprite : public Widget {
 public:
  std::string spriteName;
  Color color = Color::White();

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // The texture id spriteName names: a bare name is a texture name, "texture/..." stands.
  std::string textureId() const;

  // Its texture's left fillAmount part, tinted by its colour and a Button on its object.
  void Describe(DrawList& out, const DrawContext& context) const override;
  bool ShowsPicture() const override { return true; }

  static void Reflect(TypeBuilder<Sprite>& t);

 private:
  void OnFillAmountChanged() { SetFillAmount(fillAmount_); }

  float fillAmount_ = 1.0f;
};

}  // namespace cw
