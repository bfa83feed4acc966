/*
 * Each update looks for a bound key that has just gone down and clicks the Button on the same
 * object, if there is one.
 */
#include "platform/ui/KeyBinding.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace cw {

void KeyBinding::Reflect(TypeBuilder<KeyBinding>& t) {
  t.Field("keys", &KeyBinding::keys).Field("onlyUncovered", &KeyBinding::onlyUncovered);
}

void KeyBinding::Update() {
  Input& input = gameObject()->engine()->input();
  for (const std::string& key : keys) {
    if (!input.GetKeyDown(key)) continue;
    Button* button = GetComponent<Button>();
    if (button && (!onlyUncovered || Uncovered(*button))) button->Click();
    // The first key found down ends the search, so two bound keys in one frame click once.
    return;
  }
}

bool KeyBinding::Uncovered(const Button& button) const {
  const Engine& engine = *gameObject()->engine();
  Rect r = button.HitRect(engine.screenWidth(), engine.screenHeight());
  Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // Only the button's centre is tested.
  return UiInput::WidgetAt(engine, centre) == &button;
}

}  // namespace cw
