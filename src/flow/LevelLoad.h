#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The splash screen: the continue control appears after a second; using it shows the loader
// and loads the main menu in the background.
class LevelLoad : public Component {
 public:
  GameObject* UpdateGo = nullptr;
  GameObject* Loader = nullptr;
  GameObject* FullScreenAd = nullptr;

  void Start() override;
  void LoadNow();

  static void Reflect(TypeBuilder<LevelLoad>& t);

 private:
  Routine ShowContinue();
  Routine LoadMenu();
};

}  // namespace cw
