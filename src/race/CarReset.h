#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Button;
class GameObject;

// The reset button of the race screen: asks the player's car to reset ("ResetCar") and locks
// itself for 4 seconds after each use, and for its first 4 seconds, which keeps it in step
// with the car's own lockout.
class CarReset : public Component {
 public:
  GameObject* PlayerCar = nullptr;
  Button* myButton = nullptr;

  static constexpr double kLockout = 4.0;

  void OnClick();
  Routine ResetButton();

  void Start() override;

  static void Reflect(TypeBuilder<CarReset>& t);
};

}  // namespace cw
