#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A menu button that opens the settings screen: a click shows `SettingsScreen`.
class SettingsEntry : public Component {
 public:
  GameObject* SettingsScreen = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SettingsEntry>& t);
};

}  // namespace cw
