#include "flow/LevelLoad.h"

#include "platform/core/Engine.h"
#include "state/MessageNames.h"

namespace cw {

void LevelLoad::Reflect(TypeBuilder<LevelLoad>& t) {
  t.Field("UpdateGo", &LevelLoad::UpdateGo)
      .Field("Loader", &LevelLoad::Loader)
      .Field("FullScreenAd", &LevelLoad::FullScreenAd)
      .Message(msg::LoadNow, &LevelLoad::LoadNow);
}

void LevelLoad::Start() {
  FullScreenAd = GameObject::Find("Interstitial Ad");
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
  if (Loader) Loader->SetActive(true);
  const AsyncOperation* load = SceneManager::LoadSceneAsync("NewMenu");
  co_await WaitForOperation{load};
}

}  // namespace cw
