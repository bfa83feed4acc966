#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The garage button that opens the upgrade menu of the car on display.
class showUpgrades : public Component {
 public:
  GameObject* MainBottom = nullptr;
  std::vector<GameObject*> mySpecs;
  GameObject* ActiveCar = nullptr;
  GameObject* ExitButton = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<showUpgrades>& t);
};

}  // namespace cw
