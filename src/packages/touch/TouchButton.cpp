/*
 * Turns the finger held by the base class into a pressed flag, and draws the panel in the colour
 * that goes with it.
 */
#include "packages/touch/TouchButton.h"

#include "platform/ui/DrawList.h"

namespace cw {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
  t.Field("texture", &TouchButton::texture)
      .Field("color", &TouchButton::color)
      .Field("pressedColor", &TouchButton::pressedColor)
      .Field("pressed", &TouchButton::pressed);
  ReflectLayout(t);
}

void TouchButton::Update() {
  // Kept before the base Update, which may change pressed through Dragged or Released; taken after
  // it, the this-frame tests would miss those changes.
  wasPressed_ = pressed;
  TouchControl::Update();
  if (!held()) pressed = false;
}

void TouchButton::Describe(DrawList& out, const DrawContext& context) const {
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  std::string id =
      texture.empty() ? std::string("texture/panel?color=white&radius=14") : texture.id;
  out.Sliced(r, id, pressed ? pressedColor : color);
}

}  // namespace cw
