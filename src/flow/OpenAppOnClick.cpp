/*
 * A click launches the app named by bundleID if it is installed, and otherwise opens StoreURL.
 */
#include "flow/OpenAppOnClick.h"

#include "platform/base/Log.h"
#include "platform/core/EngineMessages.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/SystemOpener.h"

namespace cw {

void OpenAppOnClick::Reflect(TypeBuilder<OpenAppOnClick>& t) {
  t.Field("bundleID", &OpenAppOnClick::bundleID)
      .Field("StoreURL", &OpenAppOnClick::StoreURL)
      .Message(msg::OnClick, &OpenAppOnClick::OnClick);
}

void OpenAppOnClick::OnClick() {
  if (IsAppInstalled(bundleID)) SystemOpener::LaunchApp(bundleID);
}

// More than a query: when the app is absent this opens the store page itself before returning
// false, so OnClick needs no else branch.
bool OpenAppOnClick::IsAppInstalled(const std::string& id) {
  Log::Info(" ********LaunchOtherApp ");
  if (InstalledApps::IsInstalled(id)) return true;
  SystemOpener::OpenAddress(StoreURL);
  return false;
}

}  // namespace cw
