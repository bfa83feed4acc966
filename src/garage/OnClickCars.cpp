/*
 * Switches from one garage menu to the next on a click, then sends the back button the number of
 * the menu now open.
 */
#include "garage/OnClickCars.h"

#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void OnClickCars::Reflect(TypeBuilder<OnClickCars>& t) {
  t.Field("OtherObj", &OnClickCars::OtherObj)
      .Field("NextObj", &OnClickCars::NextObj)
      .Field("NextAnimObj", &OnClickCars::NextAnimObj)
      .Field("ExitButton", &OnClickCars::ExitButton)
      .Field("BackButton", &OnClickCars::BackButton)
      .Field("isPaint", &OnClickCars::isPaint)
      .Field("isCustom", &OnClickCars::isCustom)
      .Field("isCars", &OnClickCars::isCars)
      .Field("isKits", &OnClickCars::isKits)
      .Field("isRims", &OnClickCars::isRims)
      .Field("isTires", &OnClickCars::isTires)
      .Field("isSpoiler", &OnClickCars::isSpoiler)
      .Message(msg::OnClick, &OnClickCars::OnClick);
}

int OnClickCars::Condition() const {
  const bool flags[] = {isPaint, isCustom, isCars, isKits, isRims, isTires, isSpoiler};
  // The position in the array is the number sent, so the order must not change, and the 7 has to
  // match its length. With isCars and isRims both set the result is 2.
  for (int i = 0; i < 7; ++i)
    if (flags[i]) return i;
  return -1;
}

void OnClickCars::OnClick() {
  // Hiding comes first, so an object named both here and as a next object ends up shown.
  if (OtherObj) OtherObj->SetActive(false);
  if (NextObj) NextObj->SetActive(true);
  if (NextAnimObj) NextAnimObj->SetActive(true);
  if (ExitButton) ExitButton->SetActive(false);
  if (BackButton) BackButton->SetActive(true);
  int condition = Condition();
  // Without a flag the back button keeps the condition it was last sent.
  if (condition < 0) return;
  if (BackButton)
    BackButton->SendMessage(msg::myCondition, condition);
  else
    ReportMissing(*this, "BackButton to tell which menu is open");
}

}  // namespace cw
