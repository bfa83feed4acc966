/*
 * Counts skid calls for a player's wheel and announces each new total.
 */
#include "race/DriftCounter.h"

#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void DriftCounter::Reflect(TypeBuilder<DriftCounter>& t) {
  t.Field("isPlayer", &DriftCounter::isPlayer)
      .Field("CurrentDriftScore", &DriftCounter::CurrentDriftScore);
}

void DriftCounter::CountSkid() {
  if (!isPlayer) return;
  ++CurrentDriftScore;
  // Sends the total, not the single point: the third counted call sends 3.
  gameObject()->SendMessage(msg::AddDriftScore, CurrentDriftScore);
}

}  // namespace cw
