/*
 * Registers the hand-over fields with StaticFields, under the same dotted names that their
 * definitions carry.
 */
#include "state/HandOver.h"

#include "platform/StaticFields.h"

namespace cw {

void HandOver::RegisterStatics() {
  StaticFields::Register("LoadLevel.LevelName", &LevelName);
  StaticFields::Register("CarActivator.PlayerIndex", &PlayerIndex);
  StaticFields::Register("CarActivator.EnemyIndex", &EnemyIndex);
  StaticFields::Register("GetRank.EnemyRank", &EnemyRank);
}

}  // namespace cw
