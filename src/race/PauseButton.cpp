/*
 * A click freezes the race behind the pause menu, sets it going again or leaves for another scene,
 * depending on the flags. Pause and Resume mirror each other: the same three objects, the time
 * scale and the audio pause are switched one way and back. The time scale and audio pause are
 * global, so a way out of the pause has to restore both.
 */
#include "race/PauseButton.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "race/ReplayDirector.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "state/ObjectNames.h"

namespace cw {

void PauseButton::Reflect(TypeBuilder<PauseButton>& t) {
  t.Field("TopBar", &PauseButton::TopBar)
      .Field("Controls", &PauseButton::Controls)
      .Field("PauseMenu", &PauseButton::PauseMenu)
      .Field("isResume", &PauseButton::isResume)
      .Field("isRestart", &PauseButton::isRestart)
      .Field("isExit", &PauseButton::isExit)
      .Field("fullScreenAd", &PauseButton::fullScreenAd)
      .Message(msg::OnClick, &PauseButton::OnClick);
}

void PauseButton::Start() {
  // Looked up by name, replacing whatever the scene had set; a null result is reported only when
  // Pause wants the ad.
  fullScreenAd = GameObject::Find(kInterstitialAd);
}

void PauseButton::OnClick() {
  if (isResume) {
    Resume();
  } else if (isRestart) {
    Leave(SceneManager::ActiveSceneName());
  } else if (isExit) {
    Leave(GameManager::GameType == GameManager::kMission ? kCareerScene : kMenuScene);
  } else {
    Pause();
  }
}

void PauseButton::Pause() {
  // A replay shows the race again, not a new break in play: no interstitial is asked for.
  if (ReplayDirector::PlaysBack())
    Log::Info("no interstitial during a replay");
  else if (fullScreenAd)
    fullScreenAd->SendMessage(msg::ShowBanner);
  else
    Log::Error("PauseButton on " + gameObject()->name() + " has no fullScreenAd (Interstitial Ad)");
  SetActive(TopBar, "TopBar", false);
  SetActive(Controls, "Controls", false);
  SetActive(PauseMenu, "PauseMenu", true);
  Time::SetTimeScale(0.0f);
  AudioSource::SetGlobalPause(true);
}

void PauseButton::Resume() {
  SetActive(TopBar, "TopBar", true);
  SetActive(Controls, "Controls", true);
  SetActive(PauseMenu, "PauseMenu", false);
  Time::SetTimeScale(1.0f);
  AudioSource::SetGlobalPause(false);
}

void PauseButton::Leave(const std::string& scene) {
  Time::SetTimeScale(1.0f);
  AudioSource::SetGlobalPause(false);
  // The destination is stored before the loading scene is asked for, so it is in place when that
  // scene starts.
  HandOver::LevelName = scene;
  SceneManager::LoadScene(kLoadingScene);
}

void PauseButton::SetActive(GameObject* object, const char* field, bool value) {
  // A missing object costs an error line and nothing more: the clock and the audio are still
  // switched.
  if (object)
    object->SetActive(value);
  else
    Log::Error("PauseButton on " + gameObject()->name() + " has no " + field);
}

}  // namespace cw
