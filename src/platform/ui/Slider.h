#pragma once

#include "platform/ui/Widget.h"

namespace cw {

// A horizontal bar with a value in 0..1, left end 0. Each change of the value is the message
// "OnSliderChange" to the slider's own object (nobody handling it is fine).
class Slider : public Widget {
 public:
  float value() const { return value_; }
  // Clamps into 0..1; sends the message only when the stored value really changes.
  void SetValue(float value);
  // The value at a screen x inside the slider's screen rectangle (a tap or a drag).
  void SetFromScreenX(float screenX, int screenWidth, int screenHeight);
  bool interactable() const { return Reachable(); }

  bool TakesTaps() const override { return true; }
  void Tap(Vector2 screenPoint, int screenWidth, int screenHeight) override;
  // The theme's bar, filled in the accent up to the value, with a knob there; nothing when a
  // picture on its object shows it instead.
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  void OnValueChanged();
  void Store(float value);

  float value_ = 0.0f;
  // What the value was before the loader or the driver wrote over it directly.
  float notified_ = 0.0f;
};

}  // namespace cw
