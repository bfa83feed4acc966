#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLockedNew;

// The buy button on a body kit's buy panel: buys that kit of its car.
class BuyKit : public Component {
 public:
  std::int32_t KitIndex = 0;
  CarLockedNew* mySpecs = nullptr;
  std::int32_t KitPrice = 0;

  void OnClick();

  static void Reflect(TypeBuilder<BuyKit>& t);
};

}  // namespace cw
