#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// On the first menu of a launch: the car the player last chose in the garage ("SelectedIndex")
// becomes the car the races use, until a garage chooses another. Later visits to the menu leave
// the session's choice alone, so a car picked in the classic garage stays picked.
class LaunchCar : public Component {
 public:
  std::int32_t rosterSize = 8;  // cars on the tracks' car holders
  static inline ProcessField<bool> applied{"LaunchCar.applied", false};

  void Start() override;

  static void Reflect(TypeBuilder<LaunchCar>& t);
};

}  // namespace cw
