/*
 * Begins an asynchronous load of the scene named in LevelName as soon as the component starts.
 */
#include "flow/LoadLevel.h"

#include "platform/Engine.h"

namespace cw {

void LoadLevel::Start() {
  StartRoutine(LoadTarget());
}

Routine LoadLevel::LoadTarget() {
  const AsyncOperation* load = SceneManager::LoadSceneAsync(LevelName);
  co_await WaitForOperation{load};
}

}  // namespace cw
