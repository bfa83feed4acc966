#pragma once

namespace cw {

// Registers the on-screen controls: TouchSteeringWheel, TouchButton, TouchAxis. Idempotent.
void RegisterTouchPackage();

}  // namespace cw
