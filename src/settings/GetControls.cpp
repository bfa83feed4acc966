/*
 * Copies the stored steering scheme and sensitivity into the player's car, reading the store
 * afresh on each activation.
 */
#include "settings/GetControls.h"

#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "settings/SensitivitySlider.h"
#include "state/ProgressKeys.h"

namespace cw {

void GetControls::Reflect(TypeBuilder<GetControls>& t) {
  t.Field("mySettings", &GetControls::mySettings);
}

VehicleController* GetControls::Car() const {
  // A car set in the scene wins. The one found by tag is not kept, so each activation looks again.
  if (mySettings) return mySettings;
  Engine* engine = gameObject()->engine();
  GameObject* player = engine ? engine->FindWithTag(kPlayerTag) : nullptr;
  return player ? player->GetComponent<VehicleController>() : nullptr;
}

void GetControls::OnEnable() {
  VehicleController* car = Car();
  if (!car) {
    ReportMissing(*this, "player's car (mySettings, or an object tagged Player)");
    return;
  }
  car->useTilt = Prefs::HasKey(ProgressKeys::Controls) &&
                 Prefs::GetString(ProgressKeys::Controls) == ProgressKeys::Tilt;
  // The stored position goes through a curve: 0.5 becomes a gain of 1, and 1 becomes 2.
  car->steerSensitivity = SensitivitySlider::SteerGain(SensitivitySlider::Stored());
}

}  // namespace cw
