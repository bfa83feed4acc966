/*
 * Routes taps and clicks through one check, interactable(), which also picks the tint, so a button
 * that shows its disabled colour for that reason sends no message.
 */
#include "platform/ui/Button.h"

#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("isEnabled", &Button::isEnabled)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
  ReflectLayout(t);
}

bool Button::Click() {
  if (!interactable()) return false;
  gameObject()->SendMessage(msg::OnClick, false);
  return true;
}

// Disabled wins over held: pressing a button that cannot be clicked does not bring up the pressed
// colour.
Color Button::TintFor(bool pointerHeld) const {
  if (!interactable()) return disabledColor;
  return pointerHeld ? pressedColor : normalColor;
}

Color Button::TintOn(const Widget& picture, const DrawContext& context, const Rect& screen) {
  const GameObject* o = picture.gameObject();
  const Button* button = o ? o->GetComponent<Button>() : nullptr;
  return button ? button->TintFor(context.Holds(screen)) : Color::White();
}

void Button::Tap(Vector2, int, int) {
  Click();
}

}  // namespace cw
