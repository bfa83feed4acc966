#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The race-selection entry: the selection screen replaces the main screen.
class singleplayer : public Component {
 public:
  GameObject* SelectionMenu = nullptr;
  GameObject* MainScreen = nullptr;
  GameObject* prompt = nullptr;
  bool isMulti = false;

  void OnClick();

  static void Reflect(TypeBuilder<singleplayer>& t);
};

}  // namespace cw
