#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Toggle;

// One colour swatch of the paint menu: paints the car on display with palette entry
// myColorIndex ("ChangeColor" to its panel) and marks itself chosen.
class SelectColor : public Component {
 public:
  std::int32_t myColorIndex = 0;
  std::vector<GameObject*> mySpecs;
  GameObject* ActiveCar = nullptr;
  Toggle* myToggle = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SelectColor>& t);
};

}  // namespace cw
