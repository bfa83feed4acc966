#include "flow/LevelLoad.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"
#include "state/ObjectNames.h"

namespace cw {

void LevelLoad::Reflect(TypeBuilder<LevelLoad>& t) {
  t.Field("UpdateGo", &LevelLoad::UpdateGo)
      .Field("Loader", &LevelLoad::Loader)
      .Field("FullScreenAd", &LevelLoad::FullScreenAd)
      .Field("FailedNotice", &LevelLoad::FailedNotice)
      .Message(msg::LoadNow, &LevelLoad::LoadNow);
}

void LevelLoad::Start() {
  FullScreenAd = GameObject::Find(kInterstitialAd);
  StartRoutine(ShowContinue());
}

Routine LevelLoad::ShowContinue() {
  co_await WaitForSeconds{1.0};
  if (UpdateGo) UpdateGo->SetActive(true);
}

void LevelLoad::LoadNow() {
  StartRoutine(LoadMenu());
}

Routine LevelLoad::LoadMenu() {
  co_await WaitForSeconds{1.0};
  if (UpdateGo) UpdateGo->SetActive(false);
  if (FailedNotice) FailedNotice->SetActive(false);
  if (Loader) Loader->SetActive(true);
  const AsyncOperation* load = SceneManager::LoadSceneAsync(kMenuScene);
  co_await WaitForOperation{load};
  if (!load->failed()) co_return;
  // The engine has logged why. There is no scene before the splash worth going back to, so
  // the player stays here with the continue control to try again.
  Log::Error(std::string("LevelLoad: the main menu could not be loaded; continue tries again"));
  if (Loader) Loader->SetActive(false);
  if (FailedNotice) FailedNotice->SetActive(true);
  if (UpdateGo) UpdateGo->SetActive(true);
}

}  // namespace cw
