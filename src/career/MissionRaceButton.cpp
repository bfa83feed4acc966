/*
 * Moves on to the loading scene once a track has been chosen.
 */
#include "career/MissionRaceButton.h"

#include <string>

#include "platform/core/Engine.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void MissionRaceButton::Reflect(TypeBuilder<MissionRaceButton>& t) {
  t.Message(msg::OnClick, &MissionRaceButton::OnClick);
}

void MissionRaceButton::OnClick() {
  // An empty track name means there is nothing to load, so the click is reported and the scene
  // stays.
  if (static_cast<const std::string&>(HandOver::LevelName).empty()) {
    ReportMissing(*this, "chosen mission (no track is set up)");
    return;
  }
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
