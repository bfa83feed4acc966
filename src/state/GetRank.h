#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "state/HandOver.h"

namespace cw {

// Shows a level as "Lvl <n>" on the 3D text of its object, each time the object is shown: the
// player's stored rank, or the rival's. The rival's rank is handed from the race choice to
// the track.
class GetRank : public Component {
 public:
  static inline ProcessField<std::int32_t>& EnemyRank = HandOver::EnemyRank;

  std::int32_t MyRank = 0;
  bool isEnemy = false;

  void OnEnable() override;

  static void Reflect(TypeBuilder<GetRank>& t);
};

}  // namespace cw
