#include "app/GameRegistry.h"

#include "ads/AdsRegistry.h"
#include "career/SeasonsRegistry.h"
#include "flow/FlowRegistry.h"
#include "race/RaceRegistry.h"

namespace cw {

void RegisterGameComponents() {
  // Each subsystem registers the layers below it first, so the order here is free.
  RegisterFlowComponents();
  RegisterRaceComponents();
  RegisterAdsComponents();
  RegisterSeasonComponents();
}

}  // namespace cw
