/*
 * Runs the start and the end of a race as routines, steering the cars purely by messages to
 * objects found by tag. Start takes control away before it launches Go, so the wait begins with
 * the cars already told to hold still.
 */
#include "race/RaceFlowStandIn.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "race/RaceTimer.h"
#include "state/MessageNames.h"

namespace cw {

void RaceFlowStandIn::Reflect(TypeBuilder<RaceFlowStandIn>& t) {
  t.Field("delay", &RaceFlowStandIn::delay).Field("UITimer", &RaceFlowStandIn::UITimer).Required();
}

void RaceFlowStandIn::Start() {
  if (GameObject* enemy = GameObject::FindWithTag("Enemy"))
    enemy->SendMessage(msg::DisableControls);
  if (GameObject* player = GameObject::FindWithTag("Player"))
    player->SendMessage(msg::DisableControls);
  StartRoutine(Go());
}

Routine RaceFlowStandIn::Go() {
  co_await WaitForSeconds{delay};
  // The rival first, as the race start does; its controller reads the player's top speed.
  if (GameObject* enemy = GameObject::FindWithTag("Enemy")) enemy->SendMessage(msg::EnableControls);
  // Looked up again after the wait instead of kept from Start, so no pointer has to outlive the
  // delay.
  if (GameObject* player = GameObject::FindWithTag("Player"))
    player->SendMessage(msg::EnableControls);
  else
    Log::Error("RaceFlowStandIn found no car tagged Player to hand control to");
  if (UITimer)
    UITimer->StartNow();
  else
    ReportMissing(*this, "UITimer");
}

Routine RaceFlowStandIn::FinishIt() {
  if (UITimer)
    UITimer->StopTimer();
  else
    ReportMissing(*this, "UITimer to stop");
  // Nothing is awaited here; this statement is what makes the function a coroutine and lets it
  // produce a Routine.
  co_return;
}

}  // namespace cw
