#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class CarManager;

// A button of the car list: shows car `myIndex`.
class SelectCar : public Component {
 public:
  std::int32_t myIndex = 0;
  CarManager* carManager = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SelectCar>& t);
};

}  // namespace cw
