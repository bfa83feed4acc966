/*
 * Clears the session's fields to empty, false or zero, and registers the same fields by name.
 */
#include "state/GameManager.h"

#include "platform/StaticFields.h"

namespace cw {

void GameManager::ResetForNewLaunch() {
  GameType.clear();
  EnemyName.clear();
  isBoss = false;
  MissionPrize = 0;
  CarName.clear();
  isCop = false;
  XP = 0;
}

// Each string matches the name given to its field in the class; keep the two alike.
void GameManager::RegisterStatics() {
  StaticFields::Register("GameManager.GameType", &GameType);
  StaticFields::Register("GameManager.EnemyName", &EnemyName);
  StaticFields::Register("GameManager.isBoss", &isBoss);
  StaticFields::Register("GameManager.MissionPrize", &MissionPrize);
  StaticFields::Register("GameManager.CarName", &CarName);
  StaticFields::Register("GameManager.isCop", &isCop);
  StaticFields::Register("GameManager.XP", &XP);
}

}  // namespace cw
