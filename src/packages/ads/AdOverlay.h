#pragma once

#include "packages/ads/AdTypes.h"
#include "packages/ads/HouseCreative.h"
#include "platform/core/Component.h"

namespace cw {

class AdService;

// The house backend's showing ad: a full-screen immediate-mode overlay nearer the player than
// anything else, so it covers the widgets and the game's own GUI and takes every tap. A tap on
// the ad is its click; the close control appears after the creative's delay (a rewarded ad
// counts down first and earns its reward when the count ends) and closes the ad. Time runs on
// the real clock, so the ad goes on over a paused game.
class AdOverlay : public Component {
 public:
  static constexpr int kDepth = -1000000;

  HouseCreative creative;
  AdFormat format = AdFormat::Interstitial;
  int adId = 0;  // the service's showing ad this overlay stands for

  float elapsed() const { return elapsed_; }
  bool closeShown() const;
  // The rewarded countdown: whole seconds left, rounded up.
  int secondsLeft() const;

  void Update() override;
  void OnGUI() override;

 private:
  // The service, while the ad it shows is still this one.
  AdService* Service() const;
  std::string CountdownText() const;

  float elapsed_ = 0.0f;
  bool rewarded_ = false;
};

}  // namespace cw
