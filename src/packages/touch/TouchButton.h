#pragma once

#include "packages/touch/TouchControl.h"
#include "platform/base/Asset.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// An on-screen button that is held rather than tapped (a pedal, a handbrake): pressed while
// the finger that came down on it is still on it; sliding off lets it up, sliding back on
// presses it again.
class TouchButton : public TouchControl {
 public:
  Asset texture;  // empty: a plain panel
  Color color = {1.0f, 1.0f, 1.0f, 0.55f};
  Color pressedColor = {1.0f, 1.0f, 1.0f, 0.9f};
  bool pressed = false;  // the output, written every frame

  float value() const { return pressed ? 1.0f : 0.0f; }
  // Whether it went down or up in this frame's Update.
  bool pressedThisFrame() const { return pressed && !wasPressed_; }
  bool releasedThisFrame() const { return !pressed && wasPressed_; }

  void Update() override;
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<TouchButton>& t);

 protected:
  void Dragged(Vector2 point, const Rect& screen) override { pressed = screen.Contains(point); }
  void Released() override { pressed = false; }

 private:
  bool wasPressed_ = false;
};

}  // namespace cw
