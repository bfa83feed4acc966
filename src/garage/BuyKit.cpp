/*
 * Hands a click to the linked CarLockedNew with this button's kit index and price.
 */
#include "garage/BuyKit.h"

#include "garage/CarLockedNew.h"
#include "state/MessageNames.h"

namespace cw {

void BuyKit::Reflect(TypeBuilder<BuyKit>& t) {
  t.Field("KitIndex", &BuyKit::KitIndex)
      .Field("mySpecs", &BuyKit::mySpecs)
      .Required()
      .Field("KitPrice", &BuyKit::KitPrice)
      .Message(msg::OnClick, &BuyKit::OnClick);
}

void BuyKit::OnClick() {
  // Without the link nothing is bought and the gap is reported.
  if (mySpecs)
    mySpecs->BuyBodyKit(KitIndex, KitPrice);
  else
    ReportMissing(*this, "mySpecs");
}

}  // namespace cw
