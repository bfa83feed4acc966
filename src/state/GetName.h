#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The name-entry panel of the main menu on the first visit. With a stored name the panel
// removes itself and the update notice opens; without one, the rest of the menu is hidden
// until the player has given a name. When the name entry closes with a name stored, what the
// gate hid comes back (only what it hid: a bar that was already down stays down).
class GetName : public Component {
 public:
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* WeekendUpdate = nullptr;

  void Awake() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<GetName>& t);

 private:
  void Hide(GameObject* object, bool* hid);
  void GiveBack(GameObject* object, bool* hid);

  bool hidBottomBar_ = false;
  bool hidExitButton_ = false;
  bool hidSPecs_ = false;
};

}  // namespace cw
