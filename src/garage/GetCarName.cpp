/*
 * Picks a car index each time it is enabled, puts that car's name on the label and leaves the
 * index in HandOver for the race. The player's index comes from the store, the rival's from a
 * random draw.
 */
#include "garage/GetCarName.h"

#include <algorithm>

#include "garage/LaunchCar.h"
#include "garage/Showcase.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"

namespace cw {

void GetCarName::Reflect(TypeBuilder<GetCarName>& t) {
  t.Field("SelectedIndex", &GetCarName::SelectedIndex)
      .Field("CarNames", &GetCarName::CarNames)
      .Field("CarLabel", &GetCarName::CarLabel)
      .Field("EnemyCarNames", &GetCarName::EnemyCarNames)
      .Field("isPlayer", &GetCarName::isPlayer);
}

void GetCarName::OnEnable() {
  if (isPlayer)
    ShowPlayer();
  else
    ShowRival();
}

// A stored index the roster has no car for races car 0, which every installation owns.
void GetCarName::ShowPlayer() {
  SelectedIndex = Prefs::GetInt(ProgressKeys::SelectedIndex);
  if (!showcase::InRange(SelectedIndex, CarNames.size())) {
    Log::Error("GetCarName: the stored SelectedIndex " + std::to_string(SelectedIndex) +
               " names no car of " + std::to_string(CarNames.size()) + "; racing car 0");
    // Only the field is corrected; the stored value stays as it is.
    SelectedIndex = 0;
  }
  Show(SelectedIndex);
  HandOver::PlayerIndex = SelectedIndex;
  LaunchCar::applied = true;  // a choice of this launch outlasts the stored one
}

void GetCarName::ShowRival() {
  // The smaller size bounds the draw, so the index also has a name in CarNames, where Show looks
  // it up. With 5 rival names and 8 car names the pool is 5.
  std::size_t pool = std::min(EnemyCarNames.size(), CarNames.size());
  int drawn = Random::Range(0, static_cast<int>(pool));
  Show(drawn);
  HandOver::EnemyIndex = drawn;
}

void GetCarName::Show(int index) {
  // A missing label ends only the display; the callers still hand the index over.
  if (!CarLabel) return ReportMissing(*this, "CarLabel");
  CarLabel->text = showcase::InRange(index, CarNames.size()) ? CarNames[index] : std::string();
}

}  // namespace cw
