#pragma once

#include "platform/Message.h"

// The messages of the vehicle package.
namespace cw::msg {

// Handled by VehicleController: puts the car back on its wheels.
inline constexpr MessageName<void> ResetCar{"ResetCar"};
// Sent by a VehicleWheel to its own object: the wheel's drift score.
inline constexpr MessageName<int> AddDriftScore{"AddDriftScore"};

}  // namespace cw::msg
