/*
 * Switches an optional panel on or off, and reports the named field when it is null.
 */
#include "career/SeasonsWiring.h"

#include <string>

#include "platform/core/GameObject.h"

namespace cw {

void SetPanelActive(const Component& owner, GameObject* panel, const char* field, bool active) {
  if (panel)
    panel->SetActive(active);
  else
    ReportMissing(owner, field);
}

}  // namespace cw
