/*
 * Opens the settings screen on a click by activating the object set in the scene; an unset one is
 * reported and nothing opens.
 */
#include "settings/SettingsEntry.h"

#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void SettingsEntry::Reflect(TypeBuilder<SettingsEntry>& t) {
  t.Field("SettingsScreen", &SettingsEntry::SettingsScreen)
      .Message(msg::OnClick, &SettingsEntry::OnClick);
}

void SettingsEntry::OnClick() {
  if (!SettingsScreen) {
    ReportMissing(*this, "SettingsScreen");
    return;
  }
  SettingsScreen->SetActive(true);
}

}  // namespace cw
