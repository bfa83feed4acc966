#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The back button of the garage's sub-menus (parts shop, paint): it knows which menu is open
// from the navigation buttons' "myCondition", runs the camera's last move back, settles the
// shown car's parts ("EvaluateMods": previews undone, buy panels closed) and brings the main
// bar back.
class GarageBackButton : public Component {
 public:
  std::vector<GameObject*> mySpecs;
  std::vector<GameObject*> Menus;  // every sub-menu it closes
  GameObject* MainMenu = nullptr;
  GameObject* ExitButton = nullptr;
  std::int32_t myCond = -1;

  void OnClick();
  void myCondition(int cond) { myCond = cond; }

  static void Reflect(TypeBuilder<GarageBackButton>& t);

 private:
  void RewindCamera();
};

}  // namespace cw
