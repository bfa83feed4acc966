#include "state/StateRegistry.h"

#include "platform/EngineComponents.h"
#include "state/GameTheme.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    GameTheme::Use();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
