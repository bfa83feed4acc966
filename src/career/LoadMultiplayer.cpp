/*
 * Starts a versus race on a randomly drawn track from a single click. It fills the shared session
 * and hand-over values first and loads the loading scene last, so the choice is in place before
 * the scene change is requested.
 */
#include "career/LoadMultiplayer.h"

#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void LoadMultiplayer::Reflect(TypeBuilder<LoadMultiplayer>& t) {
  t.Field("LevelNames", &LoadMultiplayer::LevelNames)
      .Field("MissionReward", &LoadMultiplayer::MissionReward)
      .Message(msg::OnClick, &LoadMultiplayer::OnClick);
}

void LoadMultiplayer::OnClick() {
  // Checked before anything shared is written, so an empty list leaves the previous race choice
  // untouched.
  if (LevelNames.empty()) {
    ReportMissing(*this, "LevelNames to draw from");
    return;
  }
  // Experience, rival name and rival car stay as they were.
  GameManager::GameType = GameManager::kMultiplayer;
  GameManager::MissionPrize = MissionReward;
  auto count = static_cast<int>(LevelNames.size());
  HandOver::LevelName = LevelNames[static_cast<std::size_t>(Random::Range(0, count))];
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
