/*
 * Sets the light's brightness each frame from two sine waves, phased by the object's x and y; an
 * object without a Light is left alone.
 */
#include "effects/LightFlickerS.h"

#include <cmath>

#include "platform/components/Light.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void LightFlickerS::Reflect(TypeBuilder<LightFlickerS>&) {}

float LightFlickerS::IntensityAt(float x, float y, float seconds) {
  // At x, y and seconds all 0 this gives 1.675.
  float wave = std::sin(x + 15.58213f * seconds) + std::sin(y + 6.4624f * seconds);
  return (wave * 0.25f + 0.5f) * 0.35f + 1.5f;
}

void LightFlickerS::Update() {
  auto* light = GetComponent<Light>();
  if (!light) return;
  Vector3 at = transform()->position();
  light->intensity = IntensityAt(at.x, at.y, Time::time());
}

}  // namespace cw
