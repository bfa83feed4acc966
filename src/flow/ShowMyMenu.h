#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Sprite;

// A tab button: shows its own panel, hides the other tabs' panels and colours the buttons so
// the chosen tab stands out. The tab already open is left exactly as it is.
class ShowMyMenu : public Component {
 public:
  GameObject* myMenu = nullptr;
  std::vector<GameObject*> OtherMenus;
  GameObject* RaceButton = nullptr;
  Color SelectedColor = Color::White();
  Color OtherColor = Color::White();
  std::vector<Sprite*> OtherButtons;

  void OnClick() { ShowMe(); }
  void ShowMe();

  static void Reflect(TypeBuilder<ShowMyMenu>& t);
};

}  // namespace cw
