#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The drift points of one wheel, on the wheel's own object beside its VehicleWheel. On every
// physics step in which the wheel skids, the car's RaceCarController calls CountSkid(): a wheel
// of the player's car adds a point and sends the running total as "AddDriftScore" to its
// object, where the drift pop-up listens. The total is never reset during a race.
class DriftCounter : public Component {
 public:
  bool isPlayer = false;  // a wheel of the player's car: only these count
  std::int32_t CurrentDriftScore = 0;

  void CountSkid();

  static void Reflect(TypeBuilder<DriftCounter>& t);
};

}  // namespace cw
