#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"

namespace cw {

class RaceTimer;

// TEMPORARY: stands in for the race start (Starter1) and the finish (FinishGame) until they
// exist, so that a track can be raced. It holds both cars still, hands them control after
// `delay` seconds (the rival's "EnableControls" gives it the player's top speed + 5) and
// starts the clock; its finish only stops the clock. It sits where FinishGame will, on the
// chase camera object that LapFinished.FollowCam names.
class RaceFlowStandIn : public Component {
 public:
  float delay = 1.0f;
  RaceTimer* UITimer = nullptr;

  void Start() override;
  Routine Go();
  Routine FinishIt();

  static void Reflect(TypeBuilder<RaceFlowStandIn>& t);
};

}  // namespace cw
