#include "settings/MyControls.h"

#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void MyControls::Reflect(TypeBuilder<MyControls>& t) {
  t.Field("isTilt", &MyControls::isTilt)
      .Field("isButton", &MyControls::isButton)
      .Field("myToggle", &MyControls::myToggle)
      .Field("mySettings", &MyControls::mySettings)
      .Message(msg::OnClick, &MyControls::OnClick);
}

void MyControls::Mark(bool on) {
  if (!myToggle) {
    ReportMissing(*this, "myToggle");
    return;
  }
  myToggle->SetValue(on);
}

// A menu shared by every track cannot name the car the player picked, so an unset mySettings
// means the car tagged Player at the moment of the change, as GetControls finds it.
VehicleController* MyControls::Car() const {
  if (mySettings) return mySettings;
  Engine* engine = gameObject()->engine();
  GameObject* player = engine ? engine->FindWithTag(kPlayerTag) : nullptr;
  return player ? player->GetComponent<VehicleController>() : nullptr;
}

void MyControls::SetTilt(bool on) {
  if (VehicleController* car = Car()) car->useTilt = on;
}

void MyControls::OnEnable() {
  if (!Prefs::HasKey(ProgressKeys::Controls)) {
    Prefs::SetString(ProgressKeys::Controls, ProgressKeys::Buttons);
    SetTilt(false);
    Mark(!isTilt);
    return;
  }
  if (Prefs::GetString(ProgressKeys::Controls) == ProgressKeys::Tilt) {
    if (!isTilt) return;
    Mark(true);
    SetTilt(true);
  } else if (isButton) {
    Mark(true);
    SetTilt(false);
  }
}

void MyControls::OnClick() {
  Prefs::SetString(ProgressKeys::Controls, isTilt ? ProgressKeys::Tilt : ProgressKeys::Buttons);
  SetTilt(isTilt);
  Mark(true);
}

}  // namespace cw
