/*
 * Enters the race's component classes in the TypeRegistry under the names that scenes use for
 * them. One call does the whole job: first the state layer and the vehicle, track and touch
 * packages, then one Add for each race class. It has to run before a scene that names these
 * classes is loaded, since a name is unknown to the registry until its Add has run.
 */
#include "race/RaceRegistry.h"

#include "packages/touch/TouchPackage.h"
#include "packages/track/TrackPackage.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/core/TypeRegistry.h"
#include "race/AiCarReset.h"
#include "race/CarActivator.h"
#include "race/CarCamera.h"
#include "race/CarCheckpoint.h"
#include "race/CarReset.h"
#include "race/CarResetAndWrongWay.h"
#include "race/CollectNos.h"
#include "race/CollisionCheck.h"
#include "race/CopCar.h"
#include "race/DriftCounter.h"
#include "race/EnableCopMode.h"
#include "race/EnableCops.h"
#include "race/FinishGame.h"
#include "race/GetSensorData.h"
#include "race/GhostLap.h"
#include "race/InstructionCancel.h"
#include "race/LapDisplay.h"
#include "race/LapFinished.h"
#include "race/LapSound.h"
#include "race/MiniMapCamera.h"
#include "race/MissionGUI.h"
#include "race/NosButton.h"
#include "race/NosManager.h"
#include "race/PauseButton.h"
#include "race/PlayerCar.h"
#include "race/PositionDisplay.h"
#include "race/RaceCarController.h"
#include "race/RaceTimer.h"
#include "race/Radar.h"
#include "race/RankedCars.h"
#include "race/ReplayButton.h"
#include "race/ReplayCamera.h"
#include "race/ReplayDirector.h"
#include "race/ResetChild.h"
#include "race/RoadSpot.h"
#include "race/SimpleVelocityLimiter.h"
#include "race/Starter1.h"
#include "race/WheelsRotation.h"
#include "race/checkpoints.h"
#include "race/msgToCopManager.h"
#include "state/StateRegistry.h"

namespace cw {

// The work hangs on a function-local static, which the language initialises once, on the first
// call, even when threads race for it; later calls find it done and fall through. Nothing called
// from the lambda may call this function again, because re-entering a static's initialisation is
// undefined behaviour.
void RegisterRaceComponents() {
  static const bool registered = [] {
    // The layers underneath go in first: RaceCarController, for one, extends the vehicle package's
    // VehicleController.
    RegisterStateComponents();
    RegisterVehiclePackage();
    RegisterTrackPackage();
    RegisterTouchPackage();

    // Add takes the class as a template argument, so a new component needs both its header among
    // the includes and a line here. The string is typed by hand, and the compiler does not compare
    // it with the class name.
    TypeRegistry::Add<RaceCarController>("RaceCarController");
    TypeRegistry::Add<CarCamera>("CarCamera");
    TypeRegistry::Add<DriftCounter>("DriftCounter");
    TypeRegistry::Add<RaceTimer>("RaceTimer");
    TypeRegistry::Add<NosManager>("NosManager");
    TypeRegistry::Add<CollectNos>("CollectNos");
    TypeRegistry::Add<NosButton>("NosButton");
    TypeRegistry::Add<LapDisplay>("LapDisplay");
    TypeRegistry::Add<PositionDisplay>("PositionDisplay");
    TypeRegistry::Add<FinishGame>("FinishGame");
    TypeRegistry::Add<LapFinished>("LapFinished");
    TypeRegistry::Add<LapSound>("LapSound");
    TypeRegistry::Add<CarCheckpoint>("CarCheckpoint");
    // Spelled as the class is, with a small first letter; CarCheckpoint above is a class of its
    // own.
    TypeRegistry::Add<checkpoints>("checkpoints");
    TypeRegistry::Add<GetSensorData>("GetSensorData");
    TypeRegistry::Add<RankedCars>("RankedCars");
    TypeRegistry::Add<PauseButton>("PauseButton");
    TypeRegistry::Add<MissionGUI>("MissionGUI");
    TypeRegistry::Add<Radar>("Radar");
    TypeRegistry::Add<MiniMapCamera>("MiniMapCamera");
    TypeRegistry::Add<CarActivator>("CarActivator");
    TypeRegistry::Add<Starter1>("Starter1");
    TypeRegistry::Add<InstructionCancel>("InstructionCancel");
    TypeRegistry::Add<CarResetAndWrongWay>("CarResetAndWrongWay");
    TypeRegistry::Add<AiCarReset>("AiCarReset");
    TypeRegistry::Add<CarReset>("CarReset");
    // Cop chases and the arcade car.
    TypeRegistry::Add<EnableCopMode>("EnableCopMode");
    TypeRegistry::Add<EnableCops>("EnableCops");
    TypeRegistry::Add<msgToCopManager>("msgToCopManager");
    TypeRegistry::Add<CollisionCheck>("CollisionCheck");
    TypeRegistry::Add<ResetChild>("ResetChild");
    TypeRegistry::Add<CopCar>("CopCar");
    TypeRegistry::Add<RoadSpot>("RoadSpot");
    TypeRegistry::Add<PlayerCar>("PlayerCar");
    TypeRegistry::Add<SimpleVelocityLimiter>("SimpleVelocityLimiter");
    TypeRegistry::Add<WheelsRotation>("WheelsRotation");
    TypeRegistry::Add<ReplayDirector>("ReplayDirector");
    TypeRegistry::Add<ReplayCamera>("ReplayCamera");
    TypeRegistry::Add<ReplayButton>("ReplayButton");
    TypeRegistry::Add<GhostLap>("GhostLap");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
