#include "flow/LoadSplash.h"

#include <string>
#include "platform/base/Log.h"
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
  SceneManager::LoadScene(kSplash);
  // A load that worked has replaced this scene, and this routine with it, by now.
  co_await NextFrame{};
  Log::Error(std::string("LoadSplash: the splash could not be loaded; going on to the main menu"));
  SceneManager::LoadScene(kMenu);
}

}  // namespace cw
