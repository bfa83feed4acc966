#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Slider;

// A step button beside the sensitivity slider: each click lowers it by 0.1 (isDecrease), then
// raises it by 0.1 (isIncrease); the slider keeps itself within 0..1 and tells its own
// object of the change, where the SensitivitySlider stores it.
class TiltSlider : public Component {
 public:
  static constexpr float kStep = 0.1f;

  Slider* mySlider = nullptr;
  bool isDecrease = false;
  bool isIncrease = false;

  void OnClick();

  static void Reflect(TypeBuilder<TiltSlider>& t);
};

}  // namespace cw
