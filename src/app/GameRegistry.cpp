#include "app/GameRegistry.h"

#include "ads/AdsRegistry.h"
#include "app/DriverOperations.h"
#include "career/CareerRegistry.h"
#include "effects/EffectsRegistry.h"
#include "flow/FlowRegistry.h"
#include "garage/GarageRegistry.h"
#include "race/RaceRegistry.h"
#include "settings/SettingsRegistry.h"

namespace cw {

void RegisterGameComponents() {
  // Each subsystem registers the layers below it first, so the order here is free.
  RegisterFlowComponents();
  RegisterRaceComponents();
  RegisterAdsComponents();
  RegisterCareerComponents();
  RegisterEffectsComponents();
  RegisterGarageComponents();
  RegisterSettingsComponents();
  RegisterDriverOperations();
}

}  // namespace cw
