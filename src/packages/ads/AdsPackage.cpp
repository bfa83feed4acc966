/*
 * Registers the ad components on the first call alone: the static's initialiser runs once, and
 * puts the engine's components in before the ad ones.
 */
#include "packages/ads/AdsPackage.h"

#include "packages/ads/AdOverlay.h"
#include "packages/ads/AdServicePump.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

void RegisterAdsPackage() {
  static const bool registered = [] {
    RegisterEngineComponents();
    TypeRegistry::Add<AdServicePump>("AdServicePump");
    TypeRegistry::Add<AdOverlay>("AdOverlay");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
