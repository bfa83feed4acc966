/*
 * Pages through Cars, with ShowOnly as the one place that changes Index and the objects on show.
 * Enabling enters it with the stored selection, and the two messages enter it with a neighbouring
 * index.
 */
#include "garage/CarPager.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void CarPager::Reflect(TypeBuilder<CarPager>& t) {
  t.Field("Cars", &CarPager::Cars)
      .Field("Index", &CarPager::Index)
      .Message(msg::fwd, &CarPager::fwd)
      .Message(msg::Back, &CarPager::Back);
}

void CarPager::ShowOnly(int index) {
  const int count = static_cast<int>(Cars.size());
  if (count == 0) {
    ReportMissing(*this, "Cars to show");
    return;
  }
  // A stored index this roster does not have (a longer roster elsewhere) starts at the first.
  Index = index >= 0 && index < count ? index : 0;
  // Hiding the whole list first means it does not matter which car was active before.
  for (GameObject* car : Cars)
    if (car) car->SetActive(false);
  if (GameObject* car = Cars[Index]) car->SetActive(true);
}

void CarPager::OnEnable() {
  ShowOnly(Prefs::GetInt(ProgressKeys::SelectedIndex));
}

void CarPager::fwd() {
  const int count = static_cast<int>(Cars.size());
  ShowOnly(Index + 1 < count ? Index + 1 : 0);
}

void CarPager::Back() {
  const int count = static_cast<int>(Cars.size());
  // An empty roster gives -1 here, and ShowOnly stops at its count check before indexing.
  ShowOnly(Index > 0 ? Index - 1 : count - 1);
}

}  // namespace cw
