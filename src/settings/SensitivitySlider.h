#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Slider;

// The steering sensitivity slider: shows the stored "Sensitivity" (0..1, 0.5 when missing,
// which it then stores) each time it is activated, and stores the slider's value whenever it
// changes (SetVal, also the slider's own change message).
class SensitivitySlider : public Component {
 public:
  Slider* slider = nullptr;

  void OnEnable() override;
  void SetVal();

  // The stored position, 0.5 when there is none.
  static float Stored();
  // The steering gain a slider position gives: 0.5 at the left end, 1 in the middle, 2 at the
  // right end, so that neither end leaves the car unable to steer.
  static float SteerGain(float position);

  static void Reflect(TypeBuilder<SensitivitySlider>& t);
};

}  // namespace cw
