/*
 * A click brings the selection panel up first and then hides its own screen; each switch stands
 * alone, so an unset field does not stop the other.
 */
#include "flow/LaterButton.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"

namespace cw {

void LaterButton::Reflect(TypeBuilder<LaterButton>& t) {
  t.Field("SelectionMenu", &LaterButton::SelectionMenu)
      .Field("myMain", &LaterButton::myMain)
      .Message(msg::OnClick, &LaterButton::OnClick);
}

void LaterButton::OnClick() {
  ShowPanel(*this, SelectionMenu, "SelectionMenu", true);
  ShowPanel(*this, myMain, "myMain", false);
}

}  // namespace cw
