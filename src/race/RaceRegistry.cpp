#include "race/RaceRegistry.h"

#include "platform/TypeRegistry.h"
#include "platform/racepos/RacePositionComponents.h"
#include "platform/track/TrackComponents.h"
#include "race/CarCheckpoint.h"
#include "race/CollectNos.h"
#include "race/FreeDriveCars.h"
#include "race/GetSensorData.h"
#include "race/LapDisplay.h"
#include "race/LapFinished.h"
#include "race/LapSound.h"
#include "race/NosButton.h"
#include "race/NosManager.h"
#include "race/PositionDisplay.h"
#include "race/RaceFlowStandIn.h"
#include "race/RaceTimer.h"
#include "race/RankedCars.h"
#include "race/checkpoints.h"

namespace cw {

void RegisterRaceComponents() {
  RegisterRacePositionComponents();
  RegisterTrackComponents();

  CarCheckpoint::RegisterStatics();
  checkpoints::RegisterStatics();

  // Classes that others point at come first, so reference fields name them in errors.
  TypeRegistry::Add<RaceTimer>("RaceTimer");
  TypeRegistry::Add<NosManager>("NosManager");
  TypeRegistry::Add<CollectNos>("CollectNos");
  TypeRegistry::Add<NosButton>("NosButton");
  TypeRegistry::Add<LapDisplay>("LapDisplay");
  TypeRegistry::Add<PositionDisplay>("PositionDisplay");
  TypeRegistry::Add<LapFinished>("LapFinished");
  TypeRegistry::Add<LapSound>("LapSound");
  TypeRegistry::Add<CarCheckpoint>("CarCheckpoint");
  TypeRegistry::Add<checkpoints>("checkpoints");
  TypeRegistry::Add<GetSensorData>("GetSensorData");
  TypeRegistry::Add<RankedCars>("RankedCars");
  TypeRegistry::Add<RaceFlowStandIn>("RaceFlowStandIn");
  TypeRegistry::Add<FreeDriveCars>("FreeDriveCars");
}

}  // namespace cw
