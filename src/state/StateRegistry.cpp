#include "state/StateRegistry.h"

#include "platform/EngineComponents.h"

namespace cw {

void RegisterStateComponents() {
  static const bool registered = [] {
    RegisterEngineComponents();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
