/*
 * Adds four component classes to the type registry, each under a string equal to its class name;
 * renaming a class does not change its registered string.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include "platform/TypeRegistry.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cw {

void RegisterVehicleComponents() {
  TypeRegistry::Add<VehicleWheel>("VehicleWheel");
  TypeRegistry::Add<VehicleController>("VehicleController");
  TypeRegistry::Add<ChaseCamera>("ChaseCamera");
  TypeRegistry::Add<AIDriver>("AIDriver");
}

}  // namespace cw
