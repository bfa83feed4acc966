/*
 * Passes a click to the car panel on display, as a spoiler or a rim request depending on one flag.
 * RimIndex serves both menus, so with isSpoiler set it counts spoilers, not rims.
 */
#include "garage/ShowRim.h"

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ShowRim::Reflect(TypeBuilder<ShowRim>& t) {
  t.Field("RimIndex", &ShowRim::RimIndex)
      .Field("mySpecs", &ShowRim::mySpecs)
      .Field("ActiveCar", &ShowRim::ActiveCar)
      .Field("isSpoiler", &ShowRim::isSpoiler)
      .Message(msg::OnClick, &ShowRim::OnClick);
}

void ShowRim::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  auto* car = ActiveCar ? ActiveCar->GetComponent<CarLockedNew>() : nullptr;
  if (!car) return ReportMissing(*this, "an active car panel in mySpecs");
  if (isSpoiler)
    car->ShowOrSelectSpoiler(RimIndex);
  else
    car->ShowOrSelectRims(RimIndex);
}

}  // namespace cw
