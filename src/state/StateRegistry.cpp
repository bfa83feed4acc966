#include "state/StateRegistry.h"

#include "platform/EngineComponents.h"
#include "state/GameManager.h"
#include "state/GameTheme.h"
#include "state/HandOver.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    GameManager::RegisterStatics();
    HandOver::RegisterStatics();
    GameTheme::Use();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
