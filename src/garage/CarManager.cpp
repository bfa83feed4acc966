/*
 * Shows one car of the roster at a time: both lists are switched off whole, then the model and the
 * spec panel at one index are switched on. Enabling starts from the stored SelectedIndex, while
 * the paging messages step from shown_ through Wrap and SelectIt. This code reads the stored
 * selection but does not write it.
 */
#include "garage/CarManager.h"

#include <string>

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void CarManager::Reflect(TypeBuilder<CarManager>& t) {
  t.Field("CarInUse", &CarManager::CarInUse)
      .Field("CarToSelect", &CarManager::CarToSelect)
      .Field("CarSpecs", &CarManager::CarSpecs)
      .Message(msg::fwd, &CarManager::fwd)
      .Message(msg::Back, &CarManager::Back);
}

void CarManager::Awake() {
  CarToSelect = Prefs::GetInt(ProgressKeys::SelectedIndex);
}

void CarManager::OnEnable() {
  CarToSelect = Prefs::GetInt(ProgressKeys::SelectedIndex);
  shown_ = ShowStored(CarInUse, CarSpecs, "CarManager");
}

int CarManager::ShowStored(const std::vector<GameObject*>& models,
                           const std::vector<GameObject*>& specs, const char* who) {
  int index = Prefs::GetInt(ProgressKeys::SelectedIndex);
  // The index has to fit both lists, which may differ in length. With 8 panels and 6 models a
  // stored 6 falls back to car 0.
  if (!showcase::InRange(index, specs.size()) || !showcase::InRange(index, models.size())) {
    Log::Error(std::string(who) + ": the stored SelectedIndex " + std::to_string(index) +
               " names no car of the roster (" + std::to_string(specs.size()) +
               " cars); showing car 0");
    index = 0;
  }
  Show(models, specs, index);
  return index;
}

void CarManager::Show(const std::vector<GameObject*>& models, const std::vector<GameObject*>& specs,
                      int index) {
  showcase::HideAll(models);
  showcase::HideAll(specs);
  // Each side is checked by itself, so an empty slot in one list still lets the other show its
  // half of the car.
  if (showcase::InRange(index, models.size()) && models[index]) models[index]->SetActive(true);
  if (showcase::InRange(index, specs.size()) && specs[index]) specs[index]->SetActive(true);
}

int CarManager::Wrap(int index) const {
  int n = static_cast<int>(CarSpecs.size());
  if (n == 0) return 0;
  // In C++ the remainder keeps the sign of the dividend, so n is added before the second one. With
  // 8 cars, paging back from 0 gives -1 % 8 = -1, then 7; paging on from 7 gives 8 % 8 = 0.
  return ((index % n) + n) % n;
}

// An upgrade menu open on the car put away opens on the car shown instead, so that a switch
// never leaves the garage without a way back out of the menu.
void CarManager::SelectIt(int myIndex) {
  if (!showcase::InRange(myIndex, CarSpecs.size()) ||
      !showcase::InRange(myIndex, CarInUse.size())) {
    Log::Error("CarManager: no car " + std::to_string(myIndex) + " in a roster of " +
               std::to_string(CarSpecs.size()));
    return;
  }
  // This has to be read before Show, which hides the panels and would leave no spec active to
  // recognise the open menu by.
  bool upgradesOpen = false;
  for (GameObject* spec : CarSpecs) {
    auto* car = spec ? spec->GetComponent<CarLockedNew>() : nullptr;
    if (car && car->UpgradeMenu && car->UpgradeMenu->activeSelf() && spec->activeSelf()) {
      upgradesOpen = true;
      car->UpgradeMenu->SetActive(false);
    }
  }
  Show(CarInUse, CarSpecs, myIndex);
  shown_ = myIndex;
  if (!upgradesOpen) return;
  if (auto* car = CarSpecs[myIndex]->GetComponent<CarLockedNew>()) car->ShowUpgradeMenu();
}

}  // namespace cw
