#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The older garage's car pager: one car object shown at a time (its showroom model and its
// CarLocked sheet), starting on the stored selection; "fwd" and "Back" page on, wrapping at
// both ends. Nothing is stored here: selecting is the sheet's business.
class CarPager : public Component {
 public:
  std::vector<GameObject*> Cars;  // by roster index
  std::int32_t Index = 0;         // the car on show

  void OnEnable() override;
  void fwd();
  void Back();

  static void Reflect(TypeBuilder<CarPager>& t);

 private:
  void ShowOnly(int index);
};

}  // namespace cw
