/*
 * Copies the stored selection to HandOver::PlayerIndex once per process, with the shared applied
 * flag turning later starts away.
 */
#include "garage/LaunchCar.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"

namespace cw {

void LaunchCar::Reflect(TypeBuilder<LaunchCar>& t) {
  t.Field("rosterSize", &LaunchCar::rosterSize);
}

void LaunchCar::Start() {
  if (applied) return;
  // Set before the range check, so an index outside the roster is reported once and not tried
  // again.
  applied = true;
  // A missing key reads 0: a fresh installation drives the first car.
  int stored = Prefs::GetInt(ProgressKeys::SelectedIndex);
  if (stored < 0 || stored >= rosterSize) {
    Log::Error("LaunchCar: stored SelectedIndex " + std::to_string(stored) +
               " is not a car of the roster; the races keep car " +
               std::to_string(HandOver::PlayerIndex.get()));
    return;
  }
  HandOver::PlayerIndex = stored;
}

}  // namespace cw
