/*
 * Hands a fully described race to the shared state and opens the loading scene. Apart from
 * LevelName, the fields it copies are the ones LoadMissionData fills in beforehand.
 */
#include "career/RaceButton.h"

#include "platform/core/Engine.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void RaceButton::Reflect(TypeBuilder<RaceButton>& t) {
  // LoadMissionData looks these names up as strings, so renaming one here without changing it
  // there makes its write fail at run time, not at build time.
  t.Field("EnemyName", &RaceButton::EnemyName)
      .Field("MissionReward", &RaceButton::MissionReward)
      .Field("EnemyCarIndex", &RaceButton::EnemyCarIndex)
      .Field("EnemyRank", &RaceButton::EnemyRank)
      .Field("RaceType", &RaceButton::RaceType)
      .Field("isBoss", &RaceButton::isBoss)
      .Field("LevelName", &RaceButton::LevelName)
      .Message(msg::OnClick, &RaceButton::OnClick);
}

void RaceButton::OnClick() {
  // The experience reward and the player's car stay as the mission button and the garage left
  // them.
  GameManager::GameType = RaceType;
  GameManager::EnemyName = EnemyName;
  GameManager::MissionPrize = MissionReward;
  HandOver::EnemyIndex = EnemyCarIndex;
  HandOver::EnemyRank = EnemyRank;
  GameManager::isBoss = isBoss;
  HandOver::LevelName = LevelName;
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
