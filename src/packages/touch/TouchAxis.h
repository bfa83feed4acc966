#pragma once

#include "packages/touch/TouchControl.h"
#include "platform/base/Asset.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// An on-screen axis, a slot with a knob: the finger's place along it from the middle gives
// -1..1 (left or down is -1). With springBack the knob returns to the middle when the finger
// lifts; without it the value stays where it was left.
class TouchAxis : public TouchControl {
 public:
  bool horizontal = true;
  bool springBack = true;
  Asset texture;      // the slot; empty: a plain panel
  Asset knobTexture;  // empty: a circle
  Color color = {1.0f, 1.0f, 1.0f, 0.4f};
  Color knobColor = {1.0f, 1.0f, 1.0f, 0.9f};
  float value = 0.0f;  // the output

  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<TouchAxis>& t);

 protected:
  void Dragged(Vector2 point, const Rect& screen) override;
  void Released() override {
    if (springBack) value = 0.0f;
  }
};

}  // namespace cw
