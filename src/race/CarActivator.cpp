#include "race/CarActivator.h"

#include "platform/StaticFields.h"

namespace cw {

void CarActivator::RegisterStatics() {
  StaticFields::Register("CarActivator.PlayerIndex", &PlayerIndex);
  StaticFields::Register("CarActivator.EnemyIndex", &EnemyIndex);
}

}  // namespace cw
