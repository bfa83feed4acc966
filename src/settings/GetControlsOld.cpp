/*
 * Shows and hides the on-screen driving controls to suit the stored scheme; OnEnable picks the
 * arrangement and Arrange applies it.
 */
#include "settings/GetControlsOld.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

namespace {

void Show(GameObject* object, bool on) {
  // A control the scene left unset is skipped without a report.
  if (object) object->SetActive(on);
}

}  // namespace

void GetControlsOld::Reflect(TypeBuilder<GetControlsOld>& t) {
  t.Field("LRButtons", &GetControlsOld::LRButtons)
      .Field("BrakeOnRight", &GetControlsOld::BrakeOnRight)
      .Field("BrakeOnLeft", &GetControlsOld::BrakeOnLeft)
      .Field("AccelButton", &GetControlsOld::AccelButton)
      .Field("SteeringWheel", &GetControlsOld::SteeringWheel)
      .Field("Nos_Button", &GetControlsOld::Nos_Button);
}

void GetControlsOld::OnEnable() {
  // Written before the read below, so a first run takes the Buttons branch in the same pass.
  if (!Prefs::HasKey(ProgressKeys::Controls))
    Prefs::SetString(ProgressKeys::Controls, ProgressKeys::Buttons);
  std::string scheme = Prefs::GetString(ProgressKeys::Controls);
  if (scheme == ProgressKeys::Tilt) {
    Arrange(false, true, false);
  } else if (scheme == ProgressKeys::Buttons) {
    Arrange(true, false, false);
  } else if (scheme == ProgressKeys::Wheel) {
    Arrange(false, false, true);
  }
}

void GetControlsOld::Arrange(bool buttons, bool brakeLeft, bool wheel) {
  for (GameObject* b : LRButtons) Show(b, buttons);
  Show(BrakeOnLeft, brakeLeft);
  // The right brake is the opposite of the left, so an arrangement cannot ask for both or for
  // neither: Tilt passes true and gets the left one.
  Show(BrakeOnRight, !brakeLeft);
  Show(AccelButton, true);
  Show(SteeringWheel, wheel);
  Show(Nos_Button, true);
}

}  // namespace cw
