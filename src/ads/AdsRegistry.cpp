/*
 * Registers the advertising classes and command inside the initialiser of a function-local static,
 * which runs on the first call only. Later calls find it set and register nothing, so no class is
 * added twice.
 */
#include "ads/AdsRegistry.h"

#include "ads/AdManager.h"
#include "ads/AdsDriverCommand.h"
#include "ads/AdsShow.h"
#include "ads/ClosePopUp.h"
#include "ads/RewardAdOffer.h"
#include "packages/ads/AdsPackage.h"
#include "platform/core/TypeRegistry.h"
#include "state/StateRegistry.h"

namespace cw {

void RegisterAdsComponents() {
  static const bool registered = [] {
    RegisterStateComponents();
    RegisterAdsPackage();
    TypeRegistry::Add<AdManager>("AdManager");
    TypeRegistry::Add<RewardAdOffer>("RewardAdOffer");
    TypeRegistry::Add<AdsShow>("AdsShow");
    TypeRegistry::Add<ClosePopUp>("ClosePopUp");
    AddAdsDriverCommand();
    return true;
  }();
  (void)registered;
}

}  // namespace cw
