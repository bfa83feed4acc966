#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;
class Toggle;

// One track toggle of the quick-race list: choosing it sets up a quick race on its track for
// its own prize and experience and shows the race button. The first track is chosen as soon
// as the list is shown.
class QuickRace : public Component {
 public:
  GameObject* RaceButton = nullptr;
  Label* XP = nullptr;
  Label* MissionPrize = nullptr;
  Toggle* myToggle = nullptr;
  bool isFirst = false;
  std::int32_t MissonReward = 0;
  std::int32_t MissionXP = 0;
  std::string LevelName;

  void OnEnable() override;
  void OnClick();

  static void Reflect(TypeBuilder<QuickRace>& t);
};

}  // namespace cw
