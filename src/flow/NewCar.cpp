/*
 * Awake picks one of three outcomes from two stored keys: nothing without a player name, the
 * update notice while its key is absent, otherwise the bars. In the first two cases this object
 * stays in the scene.
 */
#include "flow/NewCar.h"

#include "flow/PanelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void NewCar::Reflect(TypeBuilder<NewCar>& t) {
  t.Field("BottomBar", &NewCar::BottomBar)
      .Field("ExitButton", &NewCar::ExitButton)
      .Field("SPecs", &NewCar::SPecs)
      .Field("WeekendUpdate", &NewCar::WeekendUpdate)
      .Field("myUpdate", &NewCar::myUpdate)
      .Field("Topbar", &NewCar::Topbar);
}

void NewCar::Awake() {
  // The name entry comes first; it shows the update notice itself once a name is stored.
  if (!Prefs::HasKey(ProgressKeys::PlayerName)) return;
  // myUpdate is the name of the key, and its presence alone counts, so giving it a new name makes
  // the notice appear again.
  if (!Prefs::HasKey(myUpdate)) {
    ShowPanel(*this, WeekendUpdate, "WeekendUpdate", true);
    return;
  }
  ShowPanel(*this, BottomBar, "BottomBar", true);
  ShowPanel(*this, ExitButton, "ExitButton", true);
  ShowPanel(*this, SPecs, "SPecs", true);
  ShowPanel(*this, Topbar, "Topbar", true);
  // The whole object goes, along with any other component on it.
  if (Engine* engine = gameObject()->engine()) engine->Destroy(gameObject());
}

}  // namespace cw
