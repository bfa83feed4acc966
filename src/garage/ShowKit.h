#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A body kit of the kit menu: previews it on the car on display, fitting it if owned and
// opening its buy panel if not.
class ShowKit : public Component {
 public:
  std::int32_t KitIndex = 0;
  std::vector<GameObject*> mySpecs;
  GameObject* ActiveCar = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ShowKit>& t);
};

}  // namespace cw
