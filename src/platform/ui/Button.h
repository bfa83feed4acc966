#pragma once

#include "platform/ui/Widget.h"

namespace cw {

// A tappable area. A click is the message "OnClick" to the button's own object; whoever on
// that object cares registers a handler, and nobody caring is not an error.
class Button : public Widget {
 public:
  bool isEnabled = true;
  // The pictures on the button's object are tinted with these; the button draws nothing.
  Color normalColor = Color::White();
  Color pressedColor = {0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

  // What a tap and the driver's "click" do. Sends "OnClick" only while the button is enabled
  // and its object active; returns whether it did.
  bool Click();
  bool interactable() const { return isEnabled && Reachable(); }
  Color TintFor(bool pointerHeld) const;
  // The tint for a picture on `picture`'s object over `screen`: its Button's (pressed while
  // the pointer holds that rectangle), white when the object has no Button.
  static Color TintOn(const Widget& picture, const DrawContext& context, const Rect& screen);

  bool TakesTaps() const override { return true; }
  void Tap(Vector2 screenPoint, int screenWidth, int screenHeight) override;

  static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace cw
