#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "state/HandOver.h"

namespace cw {

// Puts the chosen car models on the track. The hand-over fields travel from the menu to the
// track scene; the activation itself arrives with the race start.
class CarActivator : public Component {
 public:
  static inline ProcessField<std::int32_t>& PlayerIndex = HandOver::PlayerIndex;
  static inline ProcessField<std::int32_t>& EnemyIndex = HandOver::EnemyIndex;
};

}  // namespace cw
