#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/ui/DrawList.h"

namespace cw {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Field("value", &Toggle::value_, &Toggle::OnValueChanged).Field("group", &Toggle::group);
  ReflectLayout(t);
}

void Toggle::SetValue(bool on) {
  value_ = on;
  if (on) TurnOffGroupMates();
}

bool Toggle::Click() {
  if (!interactable()) return false;
  if (group == 0 || !value_) SetValue(!value_);
  gameObject()->SendMessage(msg::OnClick, false);
  return true;
}

void Toggle::Tap(Vector2, int, int) {
  Click();
}

void Toggle::Describe(DrawList& out, const DrawContext& context) const {
  if (Pictured()) return;
  const Theme& theme = context.look();
  Rect r = ScreenRect(context.screenWidth, context.screenHeight);
  float side = std::min(r.width, r.height);
  Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
  PanelLook look{theme.toggle.fill, theme.toggle.radius, theme.toggle.border, theme.accent};
  out.Sliced(box, look.TextureId(), Color::White());
  if (value_) out.Quad(box, "texture/icon/check?color=" + ColorText(theme.accent), Color::White());
}

void Toggle::TurnOffGroupMates() {
  // While a scene is still being built (possibly off the main thread) the object belongs to no
  // engine yet, and the file's values stand as written.
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  if (group == 0 || !engine) return;
  // Hidden panels count too: a mate that is on while its panel is closed would reappear on.
  for (const auto& root : engine->roots()) {
    for (Toggle* mate : root->GetComponentsInChildren<Toggle>(true)) {
      if (mate != this && mate->group == group) mate->value_ = false;
    }
  }
}

}  // namespace cw
