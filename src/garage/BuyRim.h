#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLockedNew;

// The buy button on a rim's buy panel: buys that rim of its car.
class BuyRim : public Component {
 public:
  std::int32_t RimIndex = 0;
  CarLockedNew* mySpecs = nullptr;
  std::int32_t RimPrice = 0;

  void OnClick();

  static void Reflect(TypeBuilder<BuyRim>& t);
};

}  // namespace cw
