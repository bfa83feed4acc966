/*
 * FinishIt stops the race clock through UITimer and has no co_await, so it ends without waiting
 * for a later frame.
 */
#include "race/FinishStandIn.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "race/RaceTimer.h"

namespace cw {

void FinishStandIn::Reflect(TypeBuilder<FinishStandIn>& t) {
  t.Field("UITimer", &FinishStandIn::UITimer);
}

Routine FinishStandIn::FinishIt() {
  if (UITimer)
    UITimer->StopTimer();
  else
    Log::Error("FinishStandIn on " + gameObject()->name() + " has no UITimer to stop");
  co_return;
}

}  // namespace cw
