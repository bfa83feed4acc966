/*
 * Passes a click on to the player's car as a message and then runs the same timed lockout that
 * Start runs. A missing car or button is logged once in Start and skipped afterwards.
 */
#include "race/CarReset.h"

#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "state/MessageNames.h"

namespace cw {

void CarReset::Reflect(TypeBuilder<CarReset>& t) {
  t.Field("PlayerCar", &CarReset::PlayerCar)
      .Field("myButton", &CarReset::myButton)
      .Message(msg::OnClick, &CarReset::OnClick);
}

void CarReset::Start() {
  myButton = GetComponent<Button>();
  if (!myButton) Log::Error("CarReset on " + gameObject()->path() + " has no Button");
  // Looked up in Start, not Awake, because CarActivator switches the chosen car on in its Awake.
  PlayerCar = GameObject::FindWithTag(kPlayerTag);
  if (!PlayerCar) Log::Error("CarReset found no active car tagged Player");
  StartRoutine(ResetButton());
}

void CarReset::OnClick() {
  if (PlayerCar) PlayerCar->SendMessage(msg::ResetCar);
  StartRoutine(ResetButton());
}

Routine CarReset::ResetButton() {
  if (myButton) myButton->isEnabled = false;
  co_await WaitForSeconds{kLockout};
  if (myButton) myButton->isEnabled = true;
}

}  // namespace cw
