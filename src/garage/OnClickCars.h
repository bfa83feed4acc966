#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A navigation button of the garage menus: leaves one menu for another and tells the back
// button which sub-menu is now open ("myCondition": paint 0, customise 1, cars 2, kits 3,
// rims 4, tires 5, spoiler 6; the first flag set counts, none sends nothing).
class OnClickCars : public Component {
 public:
  GameObject* OtherObj = nullptr;
  GameObject* NextObj = nullptr;
  GameObject* NextAnimObj = nullptr;
  GameObject* ExitButton = nullptr;
  GameObject* BackButton = nullptr;
  bool isPaint = false;
  bool isCustom = false;
  bool isCars = false;
  bool isKits = false;
  bool isRims = false;
  bool isTires = false;
  bool isSpoiler = false;

  void OnClick();
  // The condition this button sends, -1 for none.
  int Condition() const;

  static void Reflect(TypeBuilder<OnClickCars>& t);
};

}  // namespace cw
