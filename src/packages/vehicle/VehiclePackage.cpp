/*
 * Puts the package's four components into the type registry on the first call; later calls find
 * the function-local static already initialized and do nothing.
 */
#include "packages/vehicle/VehiclePackage.h"

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

void RegisterVehiclePackage() {
  // C++ runs this initializer once, even when first calls come from several threads.
  static const bool registered = [] {
    RegisterEngineComponents();
    TypeRegistry::Add<VehicleWheel>("VehicleWheel");
    TypeRegistry::Add<VehicleController>("VehicleController");
    TypeRegistry::Add<ChaseCamera>("ChaseCamera");
    TypeRegistry::Add<AIDriver>("AIDriver");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
