#pragma once

namespace cw {

// Adds the vehicle package's components (VehicleController, VehicleWheel, ChaseCamera,
// AIDriver) to the type registry. Call after RegisterEngineComponents().
void RegisterVehicleComponents();

}  // namespace cw
