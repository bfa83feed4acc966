#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarLockedNew;

// The buy button on a spoiler's buy panel: buys that spoiler of its car.
class BuySpoiler : public Component {
 public:
  std::int32_t SpoilerIndex = 0;
  CarLockedNew* mySpecs = nullptr;
  std::int32_t SpoilerPrice = 0;

  void OnClick();

  static void Reflect(TypeBuilder<BuySpoiler>& t);
};

}  // namespace cw
