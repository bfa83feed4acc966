#include "flow/LoadLevel.h"

#include "platform/core/Engine.h"

namespace cw {

void LoadLevel::Start() {
  StartRoutine(LoadTarget());
}

Routine LoadLevel::LoadTarget() {
  const AsyncOperation* load = SceneManager::LoadSceneAsync(LevelName);
  co_await WaitForOperation{load};
}

}  // namespace cw
