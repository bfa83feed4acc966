/*
 * Passes one named message to the cop manager when the player's car enters, then destroys its own
 * object after a short delay.
 */
#include "race/msgToCopManager.h"

#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void msgToCopManager::Reflect(TypeBuilder<msgToCopManager>& t) {
  t.Field("copManager", &msgToCopManager::copManager)
      .Required()
      .Field("Msg", &msgToCopManager::Msg);
}

void msgToCopManager::OnTriggerEnter(Collider& other) {
  if (fired_ || !other.gameObject()->CompareTag("PlayerCar")) return;
  // Set before sending, so an entry raised while the message is being handled is already refused.
  fired_ = true;
  if (!copManager) {
    ReportMissing(*this, "copManager for " + Msg);
  } else {
    copManager->SendMessageByName(Msg);
  }
  // The zone is removed even when there was no manager to tell.
  StartRoutine(RemoveSoon());
}

Routine msgToCopManager::RemoveSoon() {
  co_await WaitForSeconds{kLingerAfterFiring};
  gameObject()->engine()->Destroy(gameObject());
}

}  // namespace cw
