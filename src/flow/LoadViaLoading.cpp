/*
 * A click hands its scene name to LoadLevel and then loads the "Loading" scene. The name must be
 * stored first, since LoadLevel reads it when its routine starts.
 */
#include "flow/LoadViaLoading.h"

#include "flow/LoadLevel.h"
#include "platform/core/Engine.h"
#include "state/MessageNames.h"

namespace cw {

void LoadViaLoading::Reflect(TypeBuilder<LoadViaLoading>& t) {
  t.Field("LevelName", &LoadViaLoading::LevelName).Message(msg::OnClick, &LoadViaLoading::OnClick);
}

void LoadViaLoading::OnClick() {
  LoadLevel::LevelName = LevelName;
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
