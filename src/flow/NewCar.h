#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The main menu's entry gate: the racing name first, then the update notice, then the bars.
// Once both are dealt with it shows the bars and removes itself, so a later visit opens on
// the menu at once.
class NewCar : public Component {
 public:
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* WeekendUpdate = nullptr;
  std::string myUpdate = "Update1";
  GameObject* Topbar = nullptr;

  void Awake() override;

  static void Reflect(TypeBuilder<NewCar>& t);
};

}  // namespace cw
