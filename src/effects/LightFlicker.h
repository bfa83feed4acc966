#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A lamp that sputters: a new brightness at random short intervals, applied every frame.
class LightFlicker : public Component {
 public:
  float originalIntensity = 0.0f;  // the light's base brightness, from the scene
  float newIntensity = 0.0f;
  float minFlickerTime = 0.1f;
  float maxFlickerTime = 0.06f;
  float minIntensity = 0.4f;
  float maxIntensity = 1.0f;

  void Start() override;
  void Update() override;
  Routine Flicker();

  static void Reflect(TypeBuilder<LightFlicker>& t);
};

}  // namespace cw
