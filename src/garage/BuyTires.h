#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLockedNew;

// The buy button on a tire's buy panel: buys that tire of its car.
class BuyTires : public Component {
 public:
  std::int32_t TireIndex = 0;
  CarLockedNew* mySpecs = nullptr;
  std::int32_t TirePrice = 0;

  void OnClick();

  static void Reflect(TypeBuilder<BuyTires>& t);
};

}  // namespace cw
