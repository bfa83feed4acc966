/*
 * Clears the static checkpoint and lap counts when the component starts, since they outlive it,
 * and records the car's position.
 */
#include "race/CarCheckpoint.h"

#include "platform/core/Transform.h"

namespace cw {

void CarCheckpoint::Reflect(TypeBuilder<CarCheckpoint>& t) {
  t.Field("checkPointArray", &CarCheckpoint::checkPointArray);
}

void CarCheckpoint::Start() {
  currentCheckpoint = 0;
  currentLap = 0;
  startPos = transform()->position();
}

}  // namespace cw
