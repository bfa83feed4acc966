#include "flow/LoadLevel.h"

#include "platform/Engine.h"
#include "platform/StaticFields.h"

namespace cw {

void LoadLevel::RegisterStatics() {
  StaticFields::Register("LoadLevel.LevelName", &LevelName);
}

void LoadLevel::Start() {
  StartRoutine(LoadTarget());
}

Routine LoadLevel::LoadTarget() {
  const AsyncOperation* load = SceneManager::LoadSceneAsync(LevelName);
  co_await WaitForOperation{load};
}

}  // namespace cw
