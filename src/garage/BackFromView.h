#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The button that leaves the free view: the spin goes off, the rig snaps back to its home
// pose, and the menus return.
class BackFromView : public Component {
 public:
  GameObject* CamPos = nullptr;
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* BackButton = nullptr;
  GameObject* CamParent = nullptr;
  GameObject* Specs = nullptr;
  GameObject* TopBar = nullptr;

  void OnClick();
  void MoveCam();

  static void Reflect(TypeBuilder<BackFromView>& t);
};

}  // namespace cw
