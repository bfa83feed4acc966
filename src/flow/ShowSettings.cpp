#include "flow/ShowSettings.h"

#include "flow/PanelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

void ShowSettings::Reflect(TypeBuilder<ShowSettings>& t) {
  t.Field("MainBottom", &ShowSettings::MainBottom)
      .Field("SettingsMain", &ShowSettings::SettingsMain)
      .Field("ExitButton", &ShowSettings::ExitButton)
      .Field("BackButton", &ShowSettings::BackButton)
      .Field("isBack", &ShowSettings::isBack)
      .Field("SettingsPath", &ShowSettings::SettingsPath)
      .Message(msg::OnClick, &ShowSettings::OnClick);
}

// The settings screen may be placed in the scene by a later step than this button; then the
// button finds it by its path when first used.
void ShowSettings::FindScreen() {
  if (!SettingsMain && !SettingsPath.empty())
    if (Engine* engine = gameObject()->engine()) SettingsMain = engine->FindPath(SettingsPath);
}

// Only a back control that is itself the shown back button: it is up exactly while the screen is.
void ShowSettings::Update() {
  if (!isBack || BackButton != gameObject()) return;
  FindScreen();
  if (SettingsMain && !SettingsMain->activeSelf()) OnClick();
}

void ShowSettings::OnClick() {
  FindScreen();
  if (isBack) {
    ShowPanel(*this, MainBottom, "MainBottom", true);
    ShowPanel(*this, ExitButton, "ExitButton", true);
    ShowPanel(*this, BackButton, "BackButton", false);
    ShowPanel(*this, SettingsMain, "SettingsMain", false);
    return;
  }
  ShowPanel(*this, SettingsMain, "SettingsMain", true);
  ShowPanel(*this, MainBottom, "MainBottom", false);
  ShowPanel(*this, ExitButton, "ExitButton", false);
  ShowPanel(*this, BackButton, "BackButton", true);
}

}  // namespace cw
