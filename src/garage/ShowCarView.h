#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The button that enters the showroom's free view: the menus go, the camera rig's drag-to-spin
// comes on, and the free view's back button shows.
class ShowCarView : public Component {
 public:
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* BackButton = nullptr;
  GameObject* Specs = nullptr;
  GameObject* TopBar = nullptr;

  void OnClick();
  // Switches the drag-to-spin components on the main camera's rig (the camera's parent).
  static void EnableSpin(bool on);

  static void Reflect(TypeBuilder<ShowCarView>& t);
};

}  // namespace cw
