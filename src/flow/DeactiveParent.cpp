/*
 * Hides the mission list through ShowPanel; the click and the Deactivate message are bound to the
 * same method, so both act alike.
 */
#include "flow/DeactiveParent.h"

#include "flow/PanelSwitch.h"
#include "state/MessageNames.h"

namespace cw {

void DeactiveParent::Reflect(TypeBuilder<DeactiveParent>& t) {
  t.Field("MissionParent", &DeactiveParent::MissionParent)
      .Message(msg::OnClick, &DeactiveParent::Deactivate)
      .Message(msg::Deactivate, &DeactiveParent::Deactivate);
}

void DeactiveParent::Deactivate() {
  ShowPanel(*this, MissionParent, "MissionParent", false);
}

}  // namespace cw
