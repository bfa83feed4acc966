/*
 * Passes a click on a kit button to the car panel on display, which does the showing or selecting.
 * The panel is looked up at each click, because the car on display may have changed since the last
 * one.
 */
#include "garage/ShowKit.h"

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ShowKit::Reflect(TypeBuilder<ShowKit>& t) {
  t.Field("KitIndex", &ShowKit::KitIndex)
      .Field("mySpecs", &ShowKit::mySpecs)
      .Field("ActiveCar", &ShowKit::ActiveCar)
      .Message(msg::OnClick, &ShowKit::OnClick);
}

void ShowKit::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  auto* car = ActiveCar ? ActiveCar->GetComponent<CarLockedNew>() : nullptr;
  if (!car) return ReportMissing(*this, "an active car panel in mySpecs");
  car->ShowOrSelectKits(KitIndex);
}

}  // namespace cw
