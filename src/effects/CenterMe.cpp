/*
 * Stores index 0 if no car was ever selected, so later readers of that key find a value, then
 * copies it to Selected.
 */
#include "effects/CenterMe.h"

#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void CenterMe::Reflect(TypeBuilder<CenterMe>& t) {
  t.Field("Cars", &CenterMe::Cars).Field("Selected", &CenterMe::Selected);
}

void CenterMe::OnEnable() {
  if (!Prefs::HasKey(ProgressKeys::SelectedIndex)) Prefs::SetInt(ProgressKeys::SelectedIndex, 0);
  Selected = Prefs::GetInt(ProgressKeys::SelectedIndex);
}

}  // namespace cw
