#pragma once

#include "packages/ads/FullScreenAd.h"

namespace cw {

// A full-screen ad shown at a natural break of the game.
class InterstitialAd : public FullScreenAd {
 public:
  // Opens the ad; it ends with the closed or the failed event. Showing an ad that was shown
  // already, or while another is up, fails (the failed event, a frame later).
  void Show() { Present(nullptr); }

 private:
  friend class AdService;
  InterstitialAd(AdService& service, int id, std::string adUnit)
      : FullScreenAd(service, id, AdFormat::Interstitial, std::move(adUnit)) {}
};

}  // namespace cw
