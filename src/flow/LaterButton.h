#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// "Later" on a prompt over a screen: the selection screen again, the prompt's screen hidden.
class LaterButton : public Component {
 public:
  GameObject* SelectionMenu = nullptr;
  GameObject* myMain = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<LaterButton>& t);
};

}  // namespace cw
