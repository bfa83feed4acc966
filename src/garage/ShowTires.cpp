/*
 * Passes a click on a tire button to the car panel on display. When no panel is active the last
 * one found is used again; with none ever found, or no CarLockedNew on it, the click is reported.
 */
#include "garage/ShowTires.h"

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ShowTires::Reflect(TypeBuilder<ShowTires>& t) {
  t.Field("TireIndex", &ShowTires::TireIndex)
      .Field("mySpecs", &ShowTires::mySpecs)
      .Field("ActiveCar", &ShowTires::ActiveCar)
      .Message(msg::OnClick, &ShowTires::OnClick);
}

void ShowTires::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  auto* car = ActiveCar ? ActiveCar->GetComponent<CarLockedNew>() : nullptr;
  if (!car) return ReportMissing(*this, "an active car panel in mySpecs");
  car->ShowOrSelectTires(TireIndex);
}

}  // namespace cw
