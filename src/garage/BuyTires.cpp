/*
 * Hands a click to the linked CarLockedNew, passing the tire index and price held in this button.
 */
#include "garage/BuyTires.h"

#include "garage/CarLockedNew.h"
#include "state/MessageNames.h"

namespace cw {

void BuyTires::Reflect(TypeBuilder<BuyTires>& t) {
  t.Field("TireIndex", &BuyTires::TireIndex)
      .Field("mySpecs", &BuyTires::mySpecs)
      .Required()
      .Field("TirePrice", &BuyTires::TirePrice)
      .Message(msg::OnClick, &BuyTires::OnClick);
}

void BuyTires::OnClick() {
  // A missing link is reported and nothing is bought.
  if (mySpecs)
    mySpecs->BuyTires(TireIndex, TirePrice);
  else
    ReportMissing(*this, "mySpecs");
}

}  // namespace cw
