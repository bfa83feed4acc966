/*
 * On Awake, hands its two lists to CarManager::ShowStored and keeps the returned number in
 * CarToSelect, replacing the value the scene gave.
 */
#include "garage/SelectedEnabler.h"

#include "garage/CarManager.h"

namespace cw {

void SelectedEnabler::Reflect(TypeBuilder<SelectedEnabler>& t) {
  t.Field("CarInUse", &SelectedEnabler::CarInUse)
      .Field("CarToSelect", &SelectedEnabler::CarToSelect)
      .Field("CarSpecs", &SelectedEnabler::CarSpecs);
}

void SelectedEnabler::Awake() {
  CarToSelect = CarManager::ShowStored(CarInUse, CarSpecs, "SelectedEnabler");
}

}  // namespace cw
