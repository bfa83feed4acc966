/*
 * Hides the pop-up on a click; with PopUp unset it reports the missing field instead and changes
 * nothing.
 */
#include "ads/ClosePopUp.h"

#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"

namespace cw {

void ClosePopUp::Reflect(TypeBuilder<ClosePopUp>& t) {
  t.Field("PopUp", &ClosePopUp::PopUp).Required().Message(msg::OnClick, &ClosePopUp::OnClick);
}

void ClosePopUp::OnClick() {
  if (!PopUp) {
    ReportMissing(*this, "PopUp");
    return;
  }
  PopUp->SetActive(false);
}

}  // namespace cw
