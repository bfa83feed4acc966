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
  co_await WaitForOperation{SceneManager::LoadSceneAsync(LevelName)};
}

}  // namespace cw
