#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace cw {

// Puts the chosen car models on the track. The hand-over fields travel from the menu to the
// track scene; the activation itself arrives with the race start.
class CarActivator : public Component {
 public:
  static inline std::int32_t PlayerIndex = 0;
  static inline std::int32_t EnemyIndex = 0;

  static void RegisterStatics();
};

}  // namespace cw
