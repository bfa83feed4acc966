/*
 * A null-checked SetActive for the menu buttons, returning before a missing panel could be
 * dereferenced.
 */
#include "flow/PanelSwitch.h"

#include "platform/core/GameObject.h"

namespace cw {

void ShowPanel(const Component& owner, GameObject* panel, const char* field, bool shown) {
  if (!panel) {
    ReportMissing(owner, field);
    return;
  }
  panel->SetActive(shown);
}

}  // namespace cw
