/*
 * Runs the end of a race as one routine, FinishIt: the clock stops, a contest is judged and its
 * result stored, then the finish screen opens. ShowFinishScreen starts StopTime as a second
 * routine, which takes control from the cars while the screen is already up. Place and time are
 * read off HUD labels, so the text they hold at that moment decides the outcome. A null reference
 * does not stop the sequence.
 */
#include "race/FinishGame.h"

#include <algorithm>
#include <limits>
#include <string>

#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "race/PositionDisplay.h"
#include "race/RaceTimer.h"
#include "race/ReplayDirector.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"
#include "state/ObjectNames.h"
#include "state/ProgressKeys.h"
#include "state/Wallet.h"

namespace cw {

void FinishGame::Reflect(TypeBuilder<FinishGame>& t) {
  t.Field("TimerUI", &FinishGame::TimerUI)
      .Field("TimerObj", &FinishGame::TimerObj)
      .Field("PositionLabel", &FinishGame::PositionLabel)
      .Field("FinishMenu", &FinishGame::FinishMenu)
      .Field("FinishLabel", &FinishGame::FinishLabel)
      .Field("FinishCoins", &FinishGame::FinishCoins)
      .Field("XPLabel", &FinishGame::XPLabel)
      .Field("Contents", &FinishGame::Contents)
      .Field("fullScreenAd", &FinishGame::fullScreenAd)
      .Field("PlayerCar", &FinishGame::PlayerCar)
      .Field("EnemyCar", &FinishGame::EnemyCar)
      .Field("Win", &FinishGame::Win)
      .Field("lose", &FinishGame::lose)
      .Field("FinishTime", &FinishGame::FinishTime)
      .Field("FinishPosition", &FinishGame::FinishPosition)
      .Method("FinishIt", &FinishGame::FinishIt)
      .Method("StopTime", &FinishGame::StopTime)
      .Method("AddPrize", &FinishGame::AddPrize);
}

void FinishGame::Start() {
  // These lookups replace whatever the scene data put in the three fields.
  fullScreenAd = GameObject::Find(kInterstitialAd);
  PlayerCar = GameObject::FindWithTag(kPlayerTag);
  EnemyCar = GameObject::FindWithTag("Enemy");  // none in a time trial
}

Routine FinishGame::FinishIt() {
  if (finishStarted_) {
    Log::Warning("FinishGame on " + gameObject()->name() +
                 ": the race has finished already; nothing is recorded or paid again");
    co_return;
  }
  // Set before the first wait, so a second FinishIt that arrives during the 0.32 s win delay
  // already finds it and leaves.
  finishStarted_ = true;
  StopClockAndRecovery();
  if (GameManager::IsContest()) {
    const bool mission = GameManager::GameType == GameManager::kMission;
    if (!PositionLabel)
      Log::Error("FinishGame on " + gameObject()->name() + " has no PositionLabel");
    // The match is exact: "1" wins, while "2", "1st" or an empty text loses, and so does a missing
    // PositionLabel.
    if (PositionLabel && PositionLabel->text == "1") {
      RecordWin(mission);
      // Only a win holds the screen back; after a loss, or outside a contest, it opens without a
      // wait.
      co_await WaitForSeconds{kWinScreenDelay};
    } else {
      RecordLoss();
    }
  }
  ShowFinishScreen();
}

void FinishGame::StopClockAndRecovery() {
  if (TimerObj)
    TimerObj->StopTimer();
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no TimerObj");
  if (!PlayerCar) {
    Log::Error("FinishGame on " + gameObject()->name() + " has no PlayerCar");
    // Recovery is the last step here, so this return skips nothing else.
    return;
  }
  // Looked up by name: the recovery component lives in another part of the race code.
  if (Component* recovery = PlayerCar->GetComponent("CarResetAndWrongWay"))
    recovery->SetEnabled(false);
}

void FinishGame::RecordWin(bool mission) {
  Win = true;
  SetText(FinishLabel, "FinishLabel", kWinText);
  Prefs::SetString(ProgressKeys::WinStatus, ProgressKeys::Win);
  if (mission) {
    // The record under the opponent's name is kept for missions only; WinStatus above is written
    // for every contest win.
    Prefs::SetString(ProgressKeys::WinRecord(GameManager::EnemyName), ProgressKeys::Win);
    if (GameManager::isBoss) {
      Wallet::AddTo(ProgressKeys::Mission, 1);
      // Cleared as soon as the boss win is counted, so the same flag cannot move Mission on twice.
      GameManager::isBoss = false;
    }
  }
  AddPrize();
  // The labels show what this race paid, not the balances that AddPrize has just raised.
  SetText(XPLabel, "XPLabel", std::to_string(GameManager::XP));
  SetText(FinishCoins, "FinishCoins", std::to_string(GameManager::MissionPrize));
}

// Pays nothing and leaves isBoss, the win records and XPLabel as they were.
void FinishGame::RecordLoss() {
  Prefs::SetString(ProgressKeys::WinStatus, ProgressKeys::Failed);
  lose = true;
  SetText(FinishLabel, "FinishLabel", kLoseText);
  SetText(FinishCoins, "FinishCoins", kNoCoinsText);
}

// Pays on every call; it is finishStarted_ in FinishIt that keeps the prize to one per race.
void FinishGame::AddPrize() {
  // Held at the ends of the range rather than wrapping: a balance or total at the top stays
  // there instead of turning negative on the next win.
  Wallet::AddTo(ProgressKeys::XP, GameManager::XP);
  Wallet::AddTo(ProgressKeys::Money, GameManager::MissionPrize);
}

void FinishGame::ShowFinishScreen() {
  if (FinishMenu)
    FinishMenu->SetActive(true);
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no FinishMenu");
  // Time and place are copied off the HUD before the Contents groups are switched off.
  if (FinishTime && TimerUI) FinishTime->text = TimerUI->text;
  ShowFinishPosition();
  for (GameObject* group : Contents)
    if (group) group->SetActive(false);
  // A replay shows the race again, not a new break in play: no interstitial is asked for.
  if (ReplayDirector::PlaysBack())
    Log::Info("no interstitial during a replay");
  else if (fullScreenAd)
    fullScreenAd->SendMessage(msg::ShowBanner);
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no fullScreenAd (Interstitial Ad)");
  // Runs on this component, unlike FinishIt, which its caller owns. The 1.2 s count from the
  // opening of the screen, so after a win the controls go about 0.32 + 1.2 = 1.52 s after the
  // finish.
  StartRoutine(StopTime());
}

void FinishGame::ShowFinishPosition() {
  if (!FinishPosition || !PositionLabel || !GameManager::IsContest()) return;
  const std::string& place = PositionLabel->text;
  // Only a text made of digits gets an ending, so "2" becomes "2nd"; an empty or other text is
  // copied unchanged.
  bool plain = !place.empty() &&
               std::all_of(place.begin(), place.end(), [](char c) { return c >= '0' && c <= '9'; });
  FinishPosition->text = plain ? place + PositionDisplay::Ending(place) : place;
}

Routine FinishGame::StopTime() {
  co_await WaitForSeconds{kControlCutOff};
  if (PlayerCar)
    PlayerCar->SendMessage(msg::DisableControls);
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no PlayerCar to stop");
  // Outside a contest a null EnemyCar is normal and must not reach the error below.
  if (!GameManager::IsContest()) co_return;
  if (EnemyCar)
    EnemyCar->SendMessage(msg::DisableControls);
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no EnemyCar to stop");
}

// The field argument only names the missing reference in the log.
void FinishGame::SetText(Label* label, const char* field, const std::string& text) {
  if (label)
    label->text = text;
  else
    Log::Error("FinishGame on " + gameObject()->name() + " has no " + field);
}

}  // namespace cw
