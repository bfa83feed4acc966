#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;
class Sprite;

// The season carousel of the quick race: the arrows flip through the seasons, wrapping at both
// ends, and a click races the season's track against a rival car drawn from eight.
class LoadQuickRace : public Component {
 public:
  std::vector<std::string> SeasonNames;
  std::int32_t myIndex = 0;
  Sprite* SeasonSprite = nullptr;
  std::vector<std::string> Difficulty;
  Label* DifficultyLabel = nullptr;
  std::vector<std::string> DayNight;
  Label* DayLabel = nullptr;
  Label* TitleLabel = nullptr;
  std::vector<std::string> LevelNames;
  std::int32_t EnemyIndex = 0;
  std::int32_t MissionReward = 250;

  static constexpr int kRivalCars = 8;

  void NextSeason();
  void PreviousSeason();
  void OnClick();

  static void Reflect(TypeBuilder<LoadQuickRace>& t);

 private:
  void ShowSeason();
};

}  // namespace cw
