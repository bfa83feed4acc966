#include "platform/ui/KeyBinding.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace cw {

void KeyBinding::Reflect(TypeBuilder<KeyBinding>& t) {
  t.Field("keys", &KeyBinding::keys);
}

void KeyBinding::Update() {
  Input& input = gameObject()->engine()->input();
  for (const std::string& key : keys) {
    if (!input.GetKeyDown(key)) continue;
    if (Button* button = GetComponent<Button>()) button->Click();
    return;
  }
}

}  // namespace cw
