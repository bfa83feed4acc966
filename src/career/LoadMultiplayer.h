#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A one-click versus race on a track drawn from the list, without the search.
class LoadMultiplayer : public Component {
 public:
  std::vector<std::string> LevelNames;
  std::int32_t MissionReward = 0;

  void OnClick();

  static void Reflect(TypeBuilder<LoadMultiplayer>& t);
};

}  // namespace cw
