/*
 * A click shows the panel held in ExitPrompt; ShowPanel reports the field by name if it is unset.
 */
#include "flow/ShowPrompt.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"

namespace cw {

void ShowPrompt::Reflect(TypeBuilder<ShowPrompt>& t) {
  t.Field("ExitPrompt", &ShowPrompt::ExitPrompt).Message(msg::OnClick, &ShowPrompt::OnClick);
}

void ShowPrompt::OnClick() {
  ShowPanel(*this, ExitPrompt, "ExitPrompt", true);
}

}  // namespace cw
