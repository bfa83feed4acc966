#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A ranked car's laps. The tracker counts them; the game only reads them (the lap display).
class CarLaps : public Component {
 public:
  int currentLap = 1;
  // The number of laps of the race, given by the tracker when the car is registered; 0 is a
  // drive without end.
  int lastLap = 0;
  bool finished = false;

  bool HasLastLap() const { return lastLap > 0; }

  static void Reflect(TypeBuilder<CarLaps>& t);
};

}  // namespace cw
