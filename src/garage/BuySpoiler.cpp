/*
 * Hands a click to the linked CarLockedNew, passing the spoiler index and price held in this
 * button.
 */
#include "garage/BuySpoiler.h"

#include "garage/CarLockedNew.h"
#include "state/MessageNames.h"

namespace cw {

void BuySpoiler::Reflect(TypeBuilder<BuySpoiler>& t) {
  t.Field("SpoilerIndex", &BuySpoiler::SpoilerIndex)
      .Field("mySpecs", &BuySpoiler::mySpecs)
      .Required()
      .Field("SpoilerPrice", &BuySpoiler::SpoilerPrice)
      .Message(msg::OnClick, &BuySpoiler::OnClick);
}

void BuySpoiler::OnClick() {
  // With no car linked, the click ends in a report.
  if (mySpecs)
    mySpecs->BuySpoiler(SpoilerIndex, SpoilerPrice);
  else
    ReportMissing(*this, "mySpecs");
}

}  // namespace cw
