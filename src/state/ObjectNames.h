#pragma once

namespace cw {

// The objects the game's components find by name across scenes.
// The object whose AdManager shows the interstitials; the finish, the pause and the splash
// send it "ShowBanner".
inline constexpr const char* kInterstitialAd = "Interstitial Ad";

}  // namespace cw
