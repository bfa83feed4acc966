#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Arranges the race's on-screen driving controls for the stored scheme each time its object
// is activated:
//
//   scheme    | LRButtons | BrakeOnLeft | BrakeOnRight | AccelButton | SteeringWheel | Nos_Button
//   "Tilt"    | hidden    | shown       | hidden       | shown       | hidden        | shown
//   "Buttons" | shown     | hidden      | shown        | shown       | hidden        | shown
//   "Wheel"   | hidden    | hidden      | shown        | shown       | shown         | shown
//
// A missing scheme is stored as "Buttons" (the choosers' default, so that the race and the
// settings screen agree, and a device without an accelerometer can still steer on screen);
// any other word leaves every control as the scene has it.
class GetControlsOld : public Component {
 public:
  std::vector<GameObject*> LRButtons;
  GameObject* BrakeOnRight = nullptr;
  GameObject* BrakeOnLeft = nullptr;
  GameObject* AccelButton = nullptr;
  GameObject* SteeringWheel = nullptr;
  GameObject* Nos_Button = nullptr;

  void OnEnable() override;

  static void Reflect(TypeBuilder<GetControlsOld>& t);

 private:
  void Arrange(bool buttons, bool brakeLeft, bool wheel);
};

}  // namespace cw
