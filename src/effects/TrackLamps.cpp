/*
 * On scene start, gives each matching lamp one of two flicker components and counts how many got
 * which.
 */
#include "effects/TrackLamps.h"

#include "effects/LightFlicker.h"
#include "effects/LightFlickerS.h"
#include "platform/components/Light.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void TrackLamps::Reflect(TypeBuilder<TrackLamps>& t) {
  t.Field("lampName", &TrackLamps::lampName)
      .Field("sputterEvery", &TrackLamps::sputterEvery)
      .Field("breathing", &TrackLamps::breathing)
      .Field("sputtering", &TrackLamps::sputtering);
}

void TrackLamps::Start() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  int seen = 0;
  for (Light* light : engine->FindObjectsOfType<Light>()) {
    GameObject& lamp = *light->gameObject();
    if (lamp.name() != lampName) continue;
    // Lamps that already carry a flicker are passed over before counting, so they don't shift the
    // pattern.
    if (lamp.GetComponent<LightFlicker>() || lamp.GetComponent<LightFlickerS>()) continue;
    ++seen;
    // With sputterEvery at 4, lamps 4, 8 and 12 sputter. The test for above zero comes first
    // because a remainder by 0 is undefined.
    if (sputterEvery > 0 && seen % sputterEvery == 0) {
      lamp.AddComponent<LightFlicker>()->originalIntensity = light->intensity;
      ++sputtering;
    } else {
      lamp.AddComponent<LightFlickerS>();
      ++breathing;
    }
  }
}

}  // namespace cw
