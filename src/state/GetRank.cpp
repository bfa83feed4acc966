#include "state/GetRank.h"

#include "platform/StaticFields.h"

namespace cw {

void GetRank::RegisterStatics() {
  StaticFields::Register("GetRank.EnemyRank", &EnemyRank);
}

}  // namespace cw
