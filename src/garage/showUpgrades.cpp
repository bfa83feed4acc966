#include "garage/showUpgrades.h"

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void showUpgrades::Reflect(TypeBuilder<showUpgrades>& t) {
  t.Field("MainBottom", &showUpgrades::MainBottom)
      .Field("mySpecs", &showUpgrades::mySpecs)
      .Field("ActiveCar", &showUpgrades::ActiveCar)
      .Field("ExitButton", &showUpgrades::ExitButton)
      .Message(msg::OnClick, &showUpgrades::OnClick);
}

void showUpgrades::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  auto* car = ActiveCar ? ActiveCar->GetComponent<CarLockedNew>() : nullptr;
  // Without a car there is no menu to open, so the bars stay where they are.
  if (!car) return ReportMissing(*this, "an active car panel in mySpecs");
  // A car not owned gets no upgrades; the bars stay, and the car says why in the log.
  if (car->locked) return car->ShowUpgradeMenu();
  if (ExitButton) ExitButton->SetActive(false);
  if (MainBottom) MainBottom->SetActive(false);
  car->ShowUpgradeMenu();
}

}  // namespace cw
