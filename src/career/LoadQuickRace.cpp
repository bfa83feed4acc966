/*
 * Drives a carousel of seasons and starts a race on the one selected. NextSeason and
 * PreviousSeason move myIndex and then call ShowSeason, which refreshes the sprite and labels.
 * OnClick uses the same index to pick the track, so SeasonNames, Difficulty, DayNight and
 * LevelNames must be kept in the same order.
 */
#include "career/LoadQuickRace.h"

#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void LoadQuickRace::Reflect(TypeBuilder<LoadQuickRace>& t) {
  t.Field("SeasonNames", &LoadQuickRace::SeasonNames)
      .Field("myIndex", &LoadQuickRace::myIndex)
      .Field("SeasonSprite", &LoadQuickRace::SeasonSprite)
      .Field("Difficulty", &LoadQuickRace::Difficulty)
      .Field("DifficultyLabel", &LoadQuickRace::DifficultyLabel)
      .Field("DayNight", &LoadQuickRace::DayNight)
      .Field("DayLabel", &LoadQuickRace::DayLabel)
      .Field("TitleLabel", &LoadQuickRace::TitleLabel)
      .Field("LevelNames", &LoadQuickRace::LevelNames)
      .Field("EnemyIndex", &LoadQuickRace::EnemyIndex)
      .Field("MissionReward", &LoadQuickRace::MissionReward)
      .Message(msg::NextSeason, &LoadQuickRace::NextSeason)
      .Message(msg::PreviousSeason, &LoadQuickRace::PreviousSeason)
      .Message(msg::OnClick, &LoadQuickRace::OnClick);
}

void LoadQuickRace::NextSeason() {
  // A signed count keeps an empty list harmless: count - 1 is -1 rather than a huge unsigned
  // value, so neither branch moves an index of 0.
  auto count = static_cast<std::int32_t>(SeasonNames.size());
  if (myIndex < count - 1)
    myIndex += 1;
  else if (myIndex + 1 == count)
    myIndex = 0;
  ShowSeason();
}

void LoadQuickRace::PreviousSeason() {
  auto count = static_cast<std::int32_t>(SeasonNames.size());
  if (myIndex > 0)
    myIndex -= 1;
  else if (myIndex == 0)
    myIndex = count - 1;
  ShowSeason();
}

void LoadQuickRace::ShowSeason() {
  // An index the lists do not reach (an empty carousel, a short list) shows nothing new
  // rather than reading past an end.
  if (myIndex < 0 || static_cast<std::size_t>(myIndex) >= SeasonNames.size()) {
    ReportMissing(*this, "season " + std::to_string(myIndex) + " in SeasonNames");
    return;
  }
  auto i = static_cast<std::size_t>(myIndex);
  if (SeasonSprite) SeasonSprite->spriteName = SeasonNames[i];
  // These two lists may be shorter than SeasonNames; a label without an entry keeps its earlier
  // text.
  if (DifficultyLabel && i < Difficulty.size()) DifficultyLabel->text = Difficulty[i];
  if (DayLabel && i < DayNight.size()) DayLabel->text = DayNight[i];
  // Players count from one, so index 0 reads "Season 1".
  if (TitleLabel) TitleLabel->text = "Season " + std::to_string(myIndex + 1);
}

void LoadQuickRace::OnClick() {
  // The limit here is LevelNames, not SeasonNames: a season can be displayed and still have no
  // track. Returning this early leaves the shared race values as they were.
  if (myIndex < 0 || static_cast<std::size_t>(myIndex) >= LevelNames.size()) {
    ReportMissing(*this, "track for season " + std::to_string(myIndex) + " in LevelNames");
    return;
  }
  // The rival's name, the boss flag and the experience reward stay from the previous choice.
  GameManager::GameType = GameManager::kMultiplayer;
  GameManager::MissionPrize = MissionReward;
  // The drawn car is kept in this component's field and also handed over for the race.
  EnemyIndex = Random::Range(0, kRivalCars);
  HandOver::EnemyIndex = EnemyIndex;
  HandOver::LevelName = LevelNames[static_cast<std::size_t>(myIndex)];
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
