#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Hides a mission list from a button or an animation event.
class DeactiveParent : public Component {
 public:
  GameObject* MissionParent = nullptr;

  void Deactivate();

  static void Reflect(TypeBuilder<DeactiveParent>& t);
};

}  // namespace cw
