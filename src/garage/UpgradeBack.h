#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The upgrade menu's back button: the garage's bars again, the menu away.
class UpgradeBack : public Component {
 public:
  GameObject* UpgradeMenu = nullptr;
  GameObject* MainBottom = nullptr;
  GameObject* ExitButton = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<UpgradeBack>& t);
};

}  // namespace cw
