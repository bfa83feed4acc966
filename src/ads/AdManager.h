#pragma once

#include <memory>
#include <optional>
#include <string>

#include "packages/ads/AdTypes.h"
#include "packages/ads/InterstitialAd.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// On the object "Interstitial Ad": asks for the player's advertising consent when it is
// created, then keeps one full-screen interstitial loaded for the game's breaks. The finish
// screen and the pause button send "ShowBanner", which shows the loaded ad or, with nothing to
// show, starts a load whose ad waits for the next "ShowBanner". A closed or failed ad is
// followed by a new load at once; a failed load is not retried until something asks again.
class AdManager : public Component {
 public:
  std::string FullScreenID;  // the ad unit of every load; a scene setting
  std::string TestID;        // the ad unit for test builds; a scene setting
  // The ad loaded most recently; released before each new load.
  std::unique_ptr<InterstitialAd> interstitial;
  bool isTest = false;  // TestID replaces FullScreenID once consent allows advertising

  ~AdManager() override;

  // The consent step.
  void Awake() override;
  void OnConsentInfoUpdated(const std::optional<AdError>& consentError);
  void LoadAd();
  void LoadSplash();
  void ShowBanner();
  void ShowNetworkBanner();
  void RegisterEventHandlers(InterstitialAd& ad);
  // The start without the consent form; nothing in the game takes it.
  void OldStart();

  static void Reflect(TypeBuilder<AdManager>& t);

 private:
  void OnConsentFormDone(const std::optional<AdError>& formError);
  void OnAdLoaded(std::unique_ptr<InterstitialAd> ad, const std::optional<AdError>& error);
  void OnAdClosed();
  // Wraps a completion so that it does nothing once this component is gone: the service holds
  // the completions and may outlive the component.
  template <class F>
  auto WhileAlive(F f);

  std::shared_ptr<AdManager*> self_ = std::make_shared<AdManager*>(this);
};

}  // namespace cw
