#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The splash screen: the continue control appears after a second; using it shows the loader
// and loads the main menu in the background. A menu that cannot be loaded puts the continue
// control back beside a notice that says so, so that the player can try again.
class LevelLoad : public Component {
 public:
  GameObject* UpdateGo = nullptr;
  GameObject* Loader = nullptr;
  GameObject* FullScreenAd = nullptr;
  // Our addition: the notice shown when the menu cannot be loaded, hidden until then.
  GameObject* FailedNotice = nullptr;

  static constexpr const char* kMenuScene = "NewMenu";

  void Start() override;
  void LoadNow();

  static void Reflect(TypeBuilder<LevelLoad>& t);

 private:
  Routine ShowContinue();
  Routine LoadMenu();
};

}  // namespace cw
