#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The name-entry panel of the main menu on the first visit. With a stored name the panel
// removes itself and the update notice opens; without one, the rest of the menu is hidden
// until the player has given a name.
class GetName : public Component {
 public:
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* WeekendUpdate = nullptr;

  void Awake() override;

  static void Reflect(TypeBuilder<GetName>& t);
};

}  // namespace cw
