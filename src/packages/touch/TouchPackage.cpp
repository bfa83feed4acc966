/*
 * Registers the three on-screen control types after the engine's components, guarded by a static
 * so that repeated calls add nothing.
 */
#include "packages/touch/TouchPackage.h"

#include "packages/touch/TouchAxis.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

void RegisterTouchPackage() {
  // Initialised on the first call; the value itself is not used.
  static const bool registered = [] {
    RegisterEngineComponents();
    TypeRegistry::Add<TouchSteeringWheel>("TouchSteeringWheel");
    TypeRegistry::Add<TouchButton>("TouchButton");
    TypeRegistry::Add<TouchAxis>("TouchAxis");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
