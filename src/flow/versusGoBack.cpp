/*
 * Leads back from the versus screen in one click, with a message to the bar when isChellenge is
 * set.
 */
#include "flow/versusGoBack.h"

#include "flow/PanelSwitch.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void versusGoBack::Reflect(TypeBuilder<versusGoBack>& t) {
  t.Field("MissionUI", &versusGoBack::MissionUI)
      .Field("isChellenge", &versusGoBack::isChellenge)
      .Field("Bar", &versusGoBack::Bar)
      .Message(msg::OnClick, &versusGoBack::OnClick);
}

void versusGoBack::OnClick() {
  ShowPanel(*this, MissionUI, "MissionUI", true);
  if (isChellenge) {
    if (Bar)
      Bar->SendMessage(msg::GoUp);
    else
      ReportMissing(*this, "Bar");
  }
  // Comes last and outside the challenge branch, so the screen closes even when Bar is missing.
  gameObject()->SetActive(false);
}

}  // namespace cw
