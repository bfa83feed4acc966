#pragma once

#include <string>

#include "packages/ads/AdTypes.h"
#include "platform/base/Asset.h"
#include "platform/base/Math.h"

namespace cw {

// One of the game's own full-screen ads, as the game describes it: the package draws what it
// is given and decides nothing about the look or the words.
struct HouseCreative {
  AdFormat format = AdFormat::Interstitial;
  Asset background{"texture/black"};  // stretched over the whole screen
  Asset image;                        // fitted into the middle; none: no picture
  std::string title;
  std::string body;
  Color textColor = Color::White();
  int titleFontSize = 40;
  int bodyFontSize = 24;
  Asset closeImage{"texture/icon/close"};
  // The rewarded countdown, with "{seconds}" standing for the whole seconds left.
  std::string countdownText = "{seconds}";
  // Interstitial: how long before the close control appears. Rewarded: the countdown, after
  // which the reward is earned and the close control appears. Seconds of real time, as an ad
  // over a paused game still runs.
  float closeDelay = 2.0f;
  float rewardSeconds = 5.0f;
  Reward reward;
};

}  // namespace cw
