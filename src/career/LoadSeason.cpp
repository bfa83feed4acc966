#include "career/LoadSeason.h"

#include "career/SeasonsWiring.h"
#include "platform/base/Log.h"
#include "platform/services/InstalledApps.h"
#include "state/MessageNames.h"

namespace cw {

void LoadSeason::Reflect(TypeBuilder<LoadSeason>& t) {
  t.Field("myDialog", &LoadSeason::myDialog)
      .Field("SeasonMain", &LoadSeason::SeasonMain)
      .Field("bundleID", &LoadSeason::bundleID)
      .Message(msg::OnClick, &LoadSeason::OnClick);
}

void LoadSeason::OnClick() {
  // The answer is not acted on: only a failed question changes the screen.
  IsAppInstalled(bundleID);
}

bool LoadSeason::IsAppInstalled(const std::string& id) {
  Log::Info(" ********LaunchOtherApp ");
  // A question without an identifier is the one the system refuses outright; an app that is
  // simply not there is an ordinary answer.
  if (id.empty()) {
    ShowDialog();
    return false;
  }
  InstalledApps::IsInstalled(id);
  return true;
}

void LoadSeason::ShowDialog() {
  SetPanelActive(*this, myDialog, "myDialog", true);
  SetPanelActive(*this, SeasonMain, "SeasonMain", false);
}

}  // namespace cw
