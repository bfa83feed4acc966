#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "state/HandOver.h"

namespace cw {

// Shows a level as "Lvl <n>". The rival's rank is handed from the race choice to the track.
class GetRank : public Component {
 public:
  static inline ProcessField<std::int32_t>& EnemyRank = HandOver::EnemyRank;
};

}  // namespace cw
