#include "state/StateRegistry.h"

#include "platform/EngineComponents.h"
#include "state/GameManager.h"
#include "state/GameSounds.h"
#include "state/HandOver.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    GameManager::RegisterStatics();
    HandOver::RegisterStatics();
    RegisterGameSounds();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
