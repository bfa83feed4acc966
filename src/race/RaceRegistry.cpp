#include "race/RaceRegistry.h"

#include "packages/track/TrackPackage.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/TypeRegistry.h"
#include "race/AiCarReset.h"
#include "race/CarActivator.h"
#include "race/CarCamera.h"
#include "race/CarCheckpoint.h"
#include "race/CarReset.h"
#include "race/CarResetAndWrongWay.h"
#include "race/CollectNos.h"
#include "race/DriftCounter.h"
#include "race/FinishStandIn.h"
#include "race/GetSensorData.h"
#include "race/InstructionCancel.h"
#include "race/LapDisplay.h"
#include "race/LapFinished.h"
#include "race/LapSound.h"
#include "race/NosButton.h"
#include "race/NosManager.h"
#include "race/PositionDisplay.h"
#include "race/RaceCarController.h"
#include "race/RaceTimer.h"
#include "race/RankedCars.h"
#include "race/Starter1.h"
#include "race/checkpoints.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterRaceComponents() {
  static const bool registered = [] {
    RegisterStateComponents();
    RegisterVehiclePackage();
    RegisterTrackPackage();

    TypeRegistry::Add<RaceCarController>("RaceCarController");
    TypeRegistry::Add<CarCamera>("CarCamera");
    TypeRegistry::Add<DriftCounter>("DriftCounter");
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
    TypeRegistry::Add<CarActivator>("CarActivator");
    TypeRegistry::Add<Starter1>("Starter1");
    TypeRegistry::Add<InstructionCancel>("InstructionCancel");
    TypeRegistry::Add<CarResetAndWrongWay>("CarResetAndWrongWay");
    TypeRegistry::Add<AiCarReset>("AiCarReset");
    TypeRegistry::Add<CarReset>("CarReset");
    TypeRegistry::Add<FinishStandIn>("FinishStandIn");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
