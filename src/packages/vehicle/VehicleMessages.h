#pragma once

#include "platform/core/Message.h"

// The messages of the vehicle package.
namespace cw::msg {

// Handled by VehicleController: puts the car back on its wheels.
inline constexpr MessageName<void> ResetCar{"ResetCar"};

}  // namespace cw::msg
