#include "flow/QuickTrackButton.h"

#include "flow/LoadLevel.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"

namespace cw {

void QuickTrackButton::Reflect(TypeBuilder<QuickTrackButton>& t) {
  t.Field("LevelName", &QuickTrackButton::LevelName)
      .Field("MissionReward", &QuickTrackButton::MissionReward)
      .Field("MissionXP", &QuickTrackButton::MissionXP)
      .Message(msg::OnClick, &QuickTrackButton::OnClick);
}

void QuickTrackButton::OnClick() {
  if (LevelName.empty()) {
    Log::Error("QuickTrackButton on " + gameObject()->name() + " has no LevelName");
    return;
  }
  // As every quick race does: the mode is always this literal; the rival's name and the boss
  // flag of an earlier mission stay, and have no effect in this mode.
  GameManager::GameType = GameManager::kMultiplayer;
  GameManager::MissionPrize = MissionReward;
  GameManager::XP = MissionXP;
  LoadLevel::LevelName = LevelName;
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
