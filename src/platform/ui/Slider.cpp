#include "platform/ui/Slider.h"

#include "platform/EngineMessages.h"
#include "platform/GameObject.h"

namespace cw {

namespace {

float Clamped(float v) {
  // NaN from a 0/0 ratio would compare unequal forever and notify every frame.
  if (!(v >= 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

}  // namespace

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("value", &Slider::value_, &Slider::OnValueChanged);
  ReflectLayout(t);
}

void Slider::SetValue(float value) {
  Store(Clamped(value));
}

void Slider::OnValueChanged() {
  Store(Clamped(value_));
}

void Slider::Store(float value) {
  value_ = value;
  if (value == notified_) return;
  notified_ = value;
  if (gameObject()) gameObject()->SendMessage(msg::OnSliderChange, false);
}

void Slider::SetFromScreenX(float screenX, int screenWidth, int screenHeight) {
  Rect r = ScreenRect(screenWidth, screenHeight);
  if (r.width <= 0.0f) return;
  SetValue((screenX - r.x) / r.width);
}

void Slider::Tap(Vector2 screenPoint, int screenWidth, int screenHeight) {
  if (!interactable()) return;
  SetFromScreenX(screenPoint.x, screenWidth, screenHeight);
}

}  // namespace cw
