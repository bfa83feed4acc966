/*
 * Moves the steering sensitivity between the slider and the store, and turns a stored position
 * into a steering gain.
 */
#include "settings/SensitivitySlider.h"

#include <algorithm>
#include <cmath>

#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

namespace {
constexpr float kDefault = 0.5f;
}

void SensitivitySlider::Reflect(TypeBuilder<SensitivitySlider>& t) {
  t.Field("slider", &SensitivitySlider::slider)
      .Message(msg::OnSliderChange, &SensitivitySlider::SetVal);
}

void SensitivitySlider::OnEnable() {
  if (!slider) {
    ReportMissing(*this, "slider");
    return;
  }
  if (Prefs::HasKey(ProgressKeys::Sensitivity)) {
    slider->SetValue(Prefs::GetFloat(ProgressKeys::Sensitivity));
  } else {
    slider->SetValue(kDefault);
    // Called directly, so the default is stored whether or not SetValue sends a change message.
    SetVal();
  }
}

void SensitivitySlider::SetVal() {
  if (!slider) {
    ReportMissing(*this, "slider");
    return;
  }
  Prefs::SetFloat(ProgressKeys::Sensitivity, slider->value());
}

float SensitivitySlider::Stored() {
  if (!Prefs::HasKey(ProgressKeys::Sensitivity)) return kDefault;
  float v = Prefs::GetFloat(ProgressKeys::Sensitivity);
  // The finite check comes first because clamp would pass NaN through; a stored 1.7 comes back as
  // 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : kDefault;
}

float SensitivitySlider::SteerGain(float position) {
  // The exponent runs from -1 to 1, so equal slider steps multiply the gain equally: 0.75 gives
  // 2^0.5, about 1.41.
  return std::exp2(2.0f * std::clamp(position, 0.0f, 1.0f) - 1.0f);
}

}  // namespace cw
