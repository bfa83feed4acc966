#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A rim of the rim menu, or with isSpoiler a spoiler of the spoiler menu: previews it on the
// car on display, fitting it if owned and opening its buy panel if not.
class ShowRim : public Component {
 public:
  std::int32_t RimIndex = 0;
  std::vector<GameObject*> mySpecs;
  GameObject* ActiveCar = nullptr;
  bool isSpoiler = false;  // the spoiler menu's button

  void OnClick();

  static void Reflect(TypeBuilder<ShowRim>& t);
};

}  // namespace cw
