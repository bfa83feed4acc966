#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Opens the settings panel in place of the menu's bottom bar, or (isBack) closes it again.
class ShowSettings : public Component {
 public:
  GameObject* MainBottom = nullptr;
  GameObject* SettingsMain = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* BackButton = nullptr;
  bool isBack = false;
  std::string SettingsPath;

  void OnClick();
  // On the back button: the settings screen closed by its own control brings the bar back too.
  void Update() override;

  static void Reflect(TypeBuilder<ShowSettings>& t);

 private:
  void FindScreen();
};

}  // namespace cw
