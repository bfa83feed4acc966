/*
 * Hands a click to the linked CarLockedNew with this button's rim index and price.
 */
#include "garage/BuyRim.h"

#include "garage/CarLockedNew.h"
#include "state/MessageNames.h"

namespace cw {

void BuyRim::Reflect(TypeBuilder<BuyRim>& t) {
  t.Field("RimIndex", &BuyRim::RimIndex)
      .Field("mySpecs", &BuyRim::mySpecs)
      .Required()
      .Field("RimPrice", &BuyRim::RimPrice)
      .Message(msg::OnClick, &BuyRim::OnClick);
}

void BuyRim::OnClick() {
  // An unset link buys nothing and is reported instead.
  if (mySpecs)
    mySpecs->BuyRim(RimIndex, RimPrice);
  else
    ReportMissing(*this, "mySpecs");
}

}  // namespace cw
