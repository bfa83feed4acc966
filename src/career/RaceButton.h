#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The race button of a season's mission panel: starts the race the rival detail button armed on
// it, on this button's own track.
class RaceButton : public Component {
 public:
  std::string EnemyName;
  std::int32_t MissionReward = 0;
  std::int32_t EnemyCarIndex = 0;
  std::int32_t EnemyRank = 0;
  std::string RaceType;
  bool isBoss = false;
  std::string LevelName = "NewLevel";

  void OnClick();

  static void Reflect(TypeBuilder<RaceButton>& t);
};

}  // namespace cw
