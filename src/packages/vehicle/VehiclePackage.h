#pragma once

namespace cw {

// Adds the vehicle package's components (VehicleController, VehicleWheel, ChaseCamera,
// AIDriver) to the type registry, after the engine's that they stand on. Safe to call again.
void RegisterVehiclePackage();

}  // namespace cw
