#include "ads/AdsRegistry.h"

#include "ads/AdManager.h"
#include "ads/AdsDriverCommand.h"
#include "packages/ads/AdsPackage.h"
#include "platform/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterAdsComponents() {
  static const bool registered = [] {
    RegisterStateComponents();
    RegisterAdsPackage();
    TypeRegistry::Add<AdManager>("AdManager");
    AddAdsDriverCommand();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
