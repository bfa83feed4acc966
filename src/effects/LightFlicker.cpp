/*
 * Flicker picks a new brightness at intervals, and Update writes the latest pick to the light each
 * frame; newIntensity is all they share.
 */
#include "effects/LightFlicker.h"

#include "effects/DecorRandom.h"
#include "platform/components/Light.h"
#include "platform/core/GameObject.h"

namespace cw {

void LightFlicker::Reflect(TypeBuilder<LightFlicker>& t) {
  t.Requires<Light>();
  t.Field("originalIntensity", &LightFlicker::originalIntensity)
      .Field("newIntensity", &LightFlicker::newIntensity)
      .Field("minFlickerTime", &LightFlicker::minFlickerTime)
      .Field("maxFlickerTime", &LightFlicker::maxFlickerTime)
      .Field("minIntensity", &LightFlicker::minIntensity)
      .Field("maxIntensity", &LightFlicker::maxIntensity);
}

void LightFlicker::Start() {
  StartRoutine(Flicker());
}

Routine LightFlicker::Flicker() {
  for (;;) {
    // With a base of 2 and the default factors 0.4 to 1, the result lies between 0.8 and 2.
    newIntensity = originalIntensity * DecorRandom::Range(minIntensity, maxIntensity);
    // Range accepts its bounds in either order, so the defaults 0.1 and 0.06 give waits of 0.06 to
    // 0.1 seconds.
    float wait = DecorRandom::Range(minFlickerTime, maxFlickerTime);
    co_await WaitForSeconds{wait};
  }
}

void LightFlicker::Update() {
  if (auto* light = GetComponent<Light>()) light->intensity = newIntensity;
}

}  // namespace cw
