/*
 * A click on the update notice records it as seen, shows the four panels NewCar held back, and
 * hides the notice.
 */
#include "flow/UpdateOkay.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"
#include "platform/store/SettingsStore.h"

namespace cw {

void UpdateOkay::Reflect(TypeBuilder<UpdateOkay>& t) {
  t.Field("BottomBar", &UpdateOkay::BottomBar)
      .Field("ExitButton", &UpdateOkay::ExitButton)
      .Field("SPecs", &UpdateOkay::SPecs)
      .Field("WeekendUpdate", &UpdateOkay::WeekendUpdate)
      .Field("UpdateVer", &UpdateOkay::UpdateVer)
      .Field("Topbar", &UpdateOkay::Topbar)
      .Message(msg::OnClick, &UpdateOkay::OnClick);
}

void UpdateOkay::OnClick() {
  // NewCar tests for the key and not its value, so UpdateVer must equal that component's myUpdate,
  // or the notice returns on the next visit.
  Prefs::SetString(UpdateVer, "Shown");
  ShowPanel(*this, BottomBar, "BottomBar", true);
  ShowPanel(*this, ExitButton, "ExitButton", true);
  ShowPanel(*this, SPecs, "SPecs", true);
  ShowPanel(*this, Topbar, "Topbar", true);
  ShowPanel(*this, WeekendUpdate, "WeekendUpdate", false);
}

}  // namespace cw
