#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The animated back step out of a mission list: the list slides away, and only when its clip
// has run to the end does the main menu come back.
class GoBack : public Component {
 public:
  GameObject* MainMenu = nullptr;
  std::string MoveBackAnim = "MissionRight";
  bool isLast = false;
  GameObject* Bar = nullptr;
  GameObject* MissionParent = nullptr;

  Routine MoveBack();

  static void Reflect(TypeBuilder<GoBack>& t);
};

}  // namespace cw
