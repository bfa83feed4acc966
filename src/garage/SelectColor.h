#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Image;
class Toggle;

// One colour swatch of the paint menu: paints the car on display with palette entry
// myColorIndex ("ChangeColor" to its panel) and marks itself chosen. When the menu opens it
// shows that entry of the car's own palette (entry 0 is the car's stock paint, which differs
// from car to car) and is marked chosen when it is the car's paint; Mark is the frame that
// shows the mark, since a swatch's picture hides its toggle's box.
class SelectColor : public Component {
 public:
  std::int32_t myColorIndex = 0;
  std::vector<GameObject*> mySpecs;
  GameObject* ActiveCar = nullptr;
  Toggle* myToggle = nullptr;
  Image* Swatch = nullptr;
  GameObject* Mark = nullptr;

  void OnEnable() override;
  void Update() override;
  void OnClick();

  static void Reflect(TypeBuilder<SelectColor>& t);
};

}  // namespace cw
