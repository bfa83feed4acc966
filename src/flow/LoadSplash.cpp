#include "flow/LoadSplash.h"

#include "platform/core/Engine.h"
#include "state/MessageNames.h"

namespace cw {

void LoadSplash::Start() {
  StartRoutine(ShowLogo());
}

Routine LoadSplash::ShowLogo() {
  co_await WaitForSeconds{3.0};
  gameObject()->SendMessage(msg::fadeOut);
  co_await WaitForSeconds{2.0};
  SceneManager::LoadScene("Splash");
}

}  // namespace cw
