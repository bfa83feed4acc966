#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// A rival's detail button on the ladder map: fills the detail panel with the briefing and the
// prize, and arms the panel's race button with this rival's race.
class LoadMissionData : public Component {
 public:
  GameObject* MissionHolder = nullptr;
  GameObject* RaceButton = nullptr;  // carries the race button component of the race choice
  std::string MyMissionText;
  Label* MissionText = nullptr;
  Label* RewardsLabel = nullptr;
  std::string RaceType;
  std::string EnemyName;
  std::int32_t MissionReward = 0;
  std::int32_t EnemyCarIndex = 0;
  std::int32_t EnemyRank = 0;
  bool isBoss = false;

  // The class on the race button's object, found by its registered name so that the ladder
  // needs nothing of the race choice but its fields.
  static constexpr const char* kRaceButtonClass = "RaceButton";

  void OnClick();

  static void Reflect(TypeBuilder<LoadMissionData>& t);

 private:
  void ArmRaceButton();
};

}  // namespace cw
