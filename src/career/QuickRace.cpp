/*
 * Turns the choice of a track toggle into a pending race. OnClick selects the toggle, writes
 * track, prize, experience and race type to the shared state, and reveals the race button. No
 * scene is loaded here; that is left to a later step.
 */
#include "career/QuickRace.h"

#include <string>

#include "career/SeasonsWiring.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void QuickRace::Reflect(TypeBuilder<QuickRace>& t) {
  t.Field("RaceButton", &QuickRace::RaceButton)
      .Field("XP", &QuickRace::XP)
      .Field("MissionPrize", &QuickRace::MissionPrize)
      .Field("myToggle", &QuickRace::myToggle)
      .Field("isFirst", &QuickRace::isFirst)
      .Field("MissonReward", &QuickRace::MissonReward)
      .Field("MissionXP", &QuickRace::MissionXP)
      .Field("LevelName", &QuickRace::LevelName)
      .Message(msg::OnClick, &QuickRace::OnClick);
}

void QuickRace::OnEnable() {
  // Runs the full click path, so the preselected entry fills the shared values and labels just as
  // a press would.
  if (isFirst) OnClick();
}

void QuickRace::OnClick() {
  if (myToggle)
    myToggle->SetValue(true);
  else
    ReportMissing(*this, "myToggle");
  HandOver::LevelName = LevelName;
  if (XP) XP->text = std::to_string(MissionXP);
  if (MissionPrize) MissionPrize->text = std::to_string(MissonReward);
  GameManager::MissionPrize = MissonReward;
  GameManager::XP = MissionXP;
  GameManager::GameType = GameManager::kMultiplayer;
  SetPanelActive(*this, RaceButton, "RaceButton", true);
}

}  // namespace cw
