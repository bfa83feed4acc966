/*
 * Runs the versus panel as a chain of routines, each starting the next: OnEnable resets the
 * panels, StartDelay waits, CheckConnectionStart probes, and LoadData or ShowPrompt ends the
 * visit. LoadData leaves the race in the static fields of GameManager and HandOver, where the race
 * button's own component finds the track name. Panels left empty in the scene are reported and
 * skipped, so the chain still runs on.
 */
#include "career/SetupMultiplayer.h"

#include <string>

#include "career/SeasonsWiring.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/services/WebRequest.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"

namespace cw {

void SetupMultiplayer::Reflect(TypeBuilder<SetupMultiplayer>& t) {
  t.Field("ConnectingObj", &SetupMultiplayer::ConnectingObj)
      .Field("Prompt", &SetupMultiplayer::Prompt)
      .Field("MainScreen", &SetupMultiplayer::MainScreen)
      .Field("url", &SetupMultiplayer::url)
      .Field("PlayerData", &SetupMultiplayer::PlayerData)
      .Field("Searching", &SetupMultiplayer::Searching)
      .Field("EnemyData", &SetupMultiplayer::EnemyData)
      .Field("VS", &SetupMultiplayer::VS)
      .Field("RaceButton", &SetupMultiplayer::RaceButton)
      .Field("Tracks", &SetupMultiplayer::Tracks)
      .Field("MissionReward", &SetupMultiplayer::MissionReward)
      .Field("MissionXP", &SetupMultiplayer::MissionXP)
      .Field("PrizeLabel", &SetupMultiplayer::PrizeLabel)
      .Field("XPLabel", &SetupMultiplayer::XPLabel);
}

SetupMultiplayer::SetupMultiplayer() = default;
SetupMultiplayer::~SetupMultiplayer() = default;

void SetupMultiplayer::Show(GameObject* panel, const char* field, bool active) {
  SetPanelActive(*this, panel, field, active);
}

void SetupMultiplayer::OnEnable() {
  // A probe of an earlier visit is abandoned: this visit starts again from connecting.
  request_.reset();
  Show(PlayerData, "PlayerData", false);
  Show(Searching, "Searching", false);
  Show(EnemyData, "EnemyData", false);
  Show(VS, "VS", false);
  Show(Prompt, "Prompt", false);
  Show(ConnectingObj, "ConnectingObj", true);
  StartRoutine(StartDelay());
}

Routine SetupMultiplayer::StartDelay() {
  // The whole-number draw is widened to double because the wait takes seconds as a floating value.
  co_await WaitForSeconds{static_cast<double>(Random::Range(3, 10))};
  StartRoutine(CheckConnectionStart());
}

Routine SetupMultiplayer::CheckConnectionStart() {
  // The address can be changed in the saved settings without touching the scene.
  std::string address = url;
  if (Prefs::HasKey(ProgressKeys::VersusProbeUrl))
    address = Prefs::GetString(ProgressKeys::VersusProbeUrl);
  // Kept in a member rather than a local, so the request outlives this routine and request() can
  // still show it afterwards.
  request_ = WebRequest::Get(address);
  co_await WaitForWebRequest{request_.get()};
  // Only that some of a response arrived counts; its status and content do not.
  if (request_->bytesReceived() >= 1) {
    Log::Info("Connected");
    StartRoutine(LoadData());
  } else {
    ShowPrompt();
  }
}

// Ends the attempt: no routine follows, so another probe comes only with the next OnEnable.
void SetupMultiplayer::ShowPrompt() {
  Show(ConnectingObj, "ConnectingObj", false);
  Show(Prompt, "Prompt", true);
}

Routine SetupMultiplayer::LoadData() {
  Show(ConnectingObj, "ConnectingObj", false);
  Show(PlayerData, "PlayerData", true);
  Show(Searching, "Searching", true);
  Show(VS, "VS", true);
  co_await WaitForSeconds{static_cast<double>(Random::Range(3, 13))};
  // Checked before the draw, since an empty list has no valid index; leaving here keeps the
  // session fields as they were.
  if (Tracks.empty()) {
    ReportMissing(*this, "Tracks to draw from");
    co_return;
  }
  // Used as an index, the draw must leave out its upper bound: with 4 tracks it has to give 0 to
  // 3.
  HandOver::LevelName =
      Tracks[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Tracks.size())))];
  GameManager::GameType = GameManager::kMultiplayer;
  GameManager::MissionPrize = MissionReward;
  GameManager::XP = MissionXP;
  Show(Searching, "Searching", false);
  Show(EnemyData, "EnemyData", true);
  // Unlike the panels, a label left empty is skipped without a report.
  if (PrizeLabel) PrizeLabel->text = std::to_string(MissionReward);
  if (XPLabel) XPLabel->text = std::to_string(MissionXP);
  // Shown last, when the track and the rewards are already in place for a click.
  Show(RaceButton, "RaceButton", true);
}

}  // namespace cw
