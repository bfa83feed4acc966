#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A versus race cannot be restarted: the finish screen's restart button goes away in it.
class MultiCheck : public Component {
 public:
  GameObject* RestartButton = nullptr;

  void OnEnable() override;

  static void Reflect(TypeBuilder<MultiCheck>& t);
};

}  // namespace cw
