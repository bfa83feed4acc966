/*
 * Draws a mission button from stored progress and copies its race into the static session fields
 * when it is chosen. OnEnable reads the win record, then the counter, and derives the lock from
 * the counter; the button the counter stands at also selects itself. All buttons write the same
 * GameManager and HandOver fields, so the last selection wins. Subclasses change the counter and
 * the boss flag through CounterKey and IsBossRace.
 */
#include "career/myMission.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void myMission::Reflect(TypeBuilder<myMission>& t) {
  t.Field("myMissionIndex", &myMission::myMissionIndex)
      .Field("EnemyName", &myMission::EnemyName)
      .Field("MissionReward", &myMission::MissionReward)
      .Field("MissionXP", &myMission::MissionXP)
      .Field("PrizeLabel", &myMission::PrizeLabel)
      .Field("XPLabel", &myMission::XPLabel)
      .Field("ShowReward", &myMission::ShowReward)
      .Field("EnemyCarIndex", &myMission::EnemyCarIndex)
      .Field("isAvailable", &myMission::isAvailable)
      .Field("CurrentMission", &myMission::CurrentMission)
      .Field("GameType", &myMission::GameType)
      .Field("LevelName", &myMission::LevelName)
      .Field("mySprite", &myMission::mySprite)
      .Field("LockSprite", &myMission::LockSprite)
      .Field("Checkmark", &myMission::Checkmark)
      .Message(msg::OnClick, &myMission::OnClick);
}

const char* myMission::CounterKey() const {
  return ProgressKeys::Mission;
}

void myMission::OnEnable() {
  ReadWinRecord();
  ReadCounter();
  // ReadCounter must come first, as it refreshes CurrentMission. With the counter at 3, buttons 0
  // to 3 are open, 4 and up are locked, and only 3 selects itself and plays the loop.
  ShowLock(CurrentMission < myMissionIndex);
  if (CurrentMission == myMissionIndex) {
    ShowSpecs();
    PlayCurrentLoop();
  }
}

// Without a record, isAvailable and the checkmark keep their present values; nothing here turns
// them back off.
void myMission::ReadWinRecord() {
  const std::string key = ProgressKeys::WinRecord(EnemyName);
  if (!Prefs::HasKey(key)) return;
  if (Prefs::GetString(key) == ProgressKeys::Win) isAvailable = true;
  if (Checkmark) Checkmark->SetActive(true);
}

void myMission::ReadCounter() {
  // The first button shown seeds the counter with its scene value; every later one reads it.
  if (Prefs::HasKey(CounterKey()))
    CurrentMission = Prefs::GetInt(CounterKey());
  else
    Prefs::SetInt(CounterKey(), CurrentMission);
}

void myMission::ShowLock(bool locked) {
  // An object without a Button still gets its lock pictures.
  if (auto* button = GetComponent<Button>()) button->isEnabled = !locked;
  if (!locked) return;  // an open mission keeps the pictures as they are
  if (LockSprite) LockSprite->SetActive(true);
  if (mySprite) mySprite->SetActive(false);
}

void myMission::PlayCurrentLoop() {
  auto* animation = GetComponent<Animation>();
  if (!animation) {
    ReportMissing(*this, "Animation for the current mission's loop", LogLevel::Warning);
    return;
  }
  // Half speed: a 2-second clip takes 4 seconds. If the clip has no state, Play is still called.
  if (AnimationState* state = animation->State(kCurrentClip)) state->speed = 0.5f;
  animation->Play(kCurrentClip);
}

void myMission::OnClick() {
  ShowSpecs();
}

// Reached from a click and from OnEnable, so it has to overwrite each session field it uses rather
// than rely on what an earlier selection left.
void myMission::ShowSpecs() {
  GameManager::GameType = GameType;
  GameManager::EnemyName = EnemyName;
  // Every mission of the list is a boss race: winning it moves the counter on.
  GameManager::isBoss = IsBossRace();
  GameManager::MissionPrize = MissionReward;
  GameManager::XP = MissionXP;
  HandOver::EnemyIndex = EnemyCarIndex;
  // The player's car is read from the store at the moment of selection; a car chosen later reaches
  // HandOver only through another selection.
  HandOver::PlayerIndex = Prefs::GetInt(ProgressKeys::SelectedIndex);
  HandOver::LevelName = LevelName;
  if (ShowReward) ShowReward->SetActive(true);
  if (PrizeLabel) PrizeLabel->text = std::to_string(MissionReward);
  if (XPLabel) XPLabel->text = std::to_string(MissionXP);
}

}  // namespace cw
