#include "flow/ShowLeaderboard.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void ShowLeaderboard::Reflect(TypeBuilder<ShowLeaderboard>& t) {
  t.Field("GoogleMenu", &ShowLeaderboard::GoogleMenu)
      .Field("MainButton", &ShowLeaderboard::MainButton)
      .Field("BottomBar", &ShowLeaderboard::BottomBar)
      .Field("ExitButton", &ShowLeaderboard::ExitButton)
      .Field("SPecs", &ShowLeaderboard::SPecs)
      .Message(msg::OnClick, &ShowLeaderboard::OnClick);
}

void ShowLeaderboard::OnClick() {
  // A fresh installation has no status yet: the first tap only records that the menu may
  // open, and the next one opens it.
  if (!Prefs::HasKey(ProgressKeys::MenuStatus)) {
    Prefs::SetString(ProgressKeys::MenuStatus, "false");
    return;
  }
  if (Prefs::GetString(ProgressKeys::MenuStatus) != "false") return;
  ShowPanel(*this, BottomBar, "BottomBar", false);
  ShowPanel(*this, ExitButton, "ExitButton", false);
  ShowPanel(*this, SPecs, "SPecs", false);
  ShowPanel(*this, MainButton, "MainButton", true);
  ShowPanel(*this, GoogleMenu, "GoogleMenu", true);
}

}  // namespace cw
