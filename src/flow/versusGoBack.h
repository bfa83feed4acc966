#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The versus screen's way back: the mission screen again, the bottom bar brought up for a
// challenge, and this screen hidden. No animation, no wait.
class versusGoBack : public Component {
 public:
  GameObject* MissionUI = nullptr;
  bool isChellenge = false;
  GameObject* Bar = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<versusGoBack>& t);
};

}  // namespace cw
