/*
 * Keeps a number within 0..1 and draws it as a bar with a knob. A tap becomes a fraction of the
 * width and goes through SetValue, a reflected write through OnValueChanged. Both end in Store,
 * which decides whether a message goes out.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/ui/DrawList.h"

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
  // Written even when nothing is announced: a field loaded as 1.5 while notified_ is 1 must still
  // be pulled back to 1.
  value_ = value;
  if (value == notified_) return;
  // Updated before sending, so a handler that sets the same value again stops at the comparison
  // above instead of recursing.
  notified_ = value;
  if (gameObject()) gameObject()->SendMessage(msg::OnSliderChange, false);
}

void Slider::SetFromScreenX(float screenX, int screenWidth, int screenHeight) {
  Rect r = ScreenRect(screenWidth, screenHeight);
  if (r.width <= 0.0f) return;
  SetValue((screenX - r.x) / r.width);
}

void Slider::Describe(DrawList& out, const DrawContext& context) const {
  if (Pictured()) return;
  const Theme::SliderLook& look = context.look().slider;
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  float track = std::max(look.minTrack, r.height * look.trackShare);
  Rect bar{r.x, r.y + (r.height - track) * 0.5f, r.width, track};
  std::string panel = PanelLook{Color::White(), look.radius}.TextureId();
  out.Sliced(bar, panel, look.track);
  out.Sliced({bar.x, bar.y, bar.width * value_, bar.height}, panel, context.look().accent);
  float knob = r.height;
  // Centred on the fill's end, so half the knob overhangs the rectangle at 0 and at 1.
  out.Quad({r.x + r.width * value_ - knob * 0.5f, r.y, knob, knob}, "texture/circle", look.knob);
}

void Slider::Tap(Vector2 screenPoint, int screenWidth, int screenHeight) {
  if (!interactable()) return;
  SetFromScreenX(screenPoint.x, screenWidth, screenHeight);
}

}  // namespace cw
