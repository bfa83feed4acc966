#include "state/StateRegistry.h"

#include "platform/EngineComponents.h"
#include "state/GameSounds.h"
#include "state/GameTheme.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    GameTheme::Use();
    RegisterGameSounds();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
