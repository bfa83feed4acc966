#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The side-menu button: opens the side menu over the bars unless a close stored "true".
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
