#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"

namespace cw {

class RaceTimer;

// TEMPORARY: stands in for the finish (FinishGame) until it exists. Its finish sequence only
// stops the clock, which stores the race time. It sits where FinishGame will, on the chase
// camera object that LapFinished.FollowCam names.
class FinishStandIn : public Component {
 public:
  RaceTimer* UITimer = nullptr;

  Routine FinishIt();

  static void Reflect(TypeBuilder<FinishStandIn>& t);
};

}  // namespace cw
