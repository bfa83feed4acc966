#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The side-menu button: opens the side menu over the bars unless a close stored "true". The
// first tap of an installation, with no status stored yet, only stores "false".
class ShowLeaderboard : public Component {
 public:
  GameObject* GoogleMenu = nullptr;
  GameObject* MainButton = nullptr;
  GameObject* BottomBar = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* SPecs = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ShowLeaderboard>& t);
};

}  // namespace cw
