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

  static void Reflect(TypeBuilder<Sprite>& t);

 private:
  void OnFillAmountChanged() { SetFillAmount(fillAmount_); }

  float fillAmount_ = 1.0f;
};

}  // namespace cw
