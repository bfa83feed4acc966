#include "effects/LightFlicker.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/components/Light.h"

namespace cw {

namespace {

// The bounds may come in either order (the default wait bounds do): the draw is between them.
float Between(float a, float b) {
  return Random::Range(std::min(a, b), std::max(a, b));
}

}  // namespace

void LightFlicker::Reflect(TypeBuilder<LightFlicker>& t) {
  t.Field("originalIntensity", &LightFlicker::originalIntensity)
      .Field("newIntensity", &LightFlicker::newIntensity)
      .Field("minFlickerTime", &LightFlicker::minFlickerTime)
      .Field("maxFlickerTime", &LightFlicker::maxFlickerTime)
      .Field("minIntensity", &LightFlicker::minIntensity)
      .Field("maxIntensity", &LightFlicker::maxIntensity);
}

void LightFlicker::Start() {
  if (!GetComponent<Light>()) ReportMissing(*this, "Light");
  StartRoutine(Flicker());
}

Routine LightFlicker::Flicker() {
  for (;;) {
    newIntensity = originalIntensity * Between(minIntensity, maxIntensity);
    float wait = Between(minFlickerTime, maxFlickerTime);
    co_await WaitForSeconds{wait};
  }
}

void LightFlicker::Update() {
  if (auto* light = GetComponent<Light>()) light->intensity = newIntensity;
}

}  // namespace cw
