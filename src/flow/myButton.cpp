/*
 * Handles the click that closes the side menu: OnClick stores the menu's status, then shows the
 * three bars and hides the menu together with its button.
 */
#include "flow/myButton.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void myButton::Reflect(TypeBuilder<myButton>& t) {
  t.Field("GoogleMenu", &myButton::GoogleMenu)
      .Field("BottomBar", &myButton::BottomBar)
      .Field("ExitButton", &myButton::ExitButton)
      .Field("SPecs", &myButton::SPecs)
      .Field("MainButton", &myButton::MainButton)
      .Field("MenuStatus", &myButton::MenuStatus)
      .Message(msg::OnClick, &myButton::OnClick);
}

void myButton::OnClick() {
  // Stored as the word "true" or "false", so a reader has to compare text; the default MenuStatus
  // writes "false".
  Prefs::SetString(ProgressKeys::MenuStatus, MenuStatus ? "true" : "false");
  ShowPanel(*this, BottomBar, "BottomBar", true);
  ShowPanel(*this, ExitButton, "ExitButton", true);
  ShowPanel(*this, SPecs, "SPecs", true);
  ShowPanel(*this, GoogleMenu, "GoogleMenu", false);
  ShowPanel(*this, MainButton, "MainButton", false);
}

}  // namespace cw
