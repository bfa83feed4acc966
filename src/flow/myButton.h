#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Closes the side menu: the bars come back, and the stored "MenuStatus" says whether the
// side menu may open again.
class myButton : public Component {
 public:
  GameObject* GoogleMenu = nullptr;
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;
  GameObject* MainButton = nullptr;
  bool MenuStatus = false;

  void OnClick();

  static void Reflect(TypeBuilder<myButton>& t);
};

}  // namespace cw
