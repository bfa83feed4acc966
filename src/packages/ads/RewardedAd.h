#pragma once

#include <functional>

#include "packages/ads/FullScreenAd.h"

namespace cw {

// A full-screen ad the player chooses to watch for a reward.
class RewardedAd : public FullScreenAd {
 public:
  // Opens the ad. `onReward` runs (on a frame, like every event) once the player has watched
  // long enough to earn the reward, before the closed event; an ad closed earlier never runs it.
  void Show(std::function<void(const Reward&)> onReward) { Present(std::move(onReward)); }

 private:
  friend class AdService;
  RewardedAd(AdService& service, int id, std::string adUnit)
      : FullScreenAd(service, id, AdFormat::Rewarded, std::move(adUnit)) {}
};

}  // namespace cw
