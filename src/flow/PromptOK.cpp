/*
 * A click hides the panel held in Prompt; ShowPanel reports the field by name if it is unset.
 */
#include "flow/PromptOK.h"

#include "flow/PanelSwitch.h"
#include "platform/core/EngineMessages.h"

namespace cw {

void PromptOK::Reflect(TypeBuilder<PromptOK>& t) {
  t.Field("Prompt", &PromptOK::Prompt).Message(msg::OnClick, &PromptOK::OnClick);
}

void PromptOK::OnClick() {
  ShowPanel(*this, Prompt, "Prompt", false);
}

}  // namespace cw
