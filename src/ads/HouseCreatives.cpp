/*
 * Builds the list of house ads afresh on each call: three interstitials, then one rewarded ad. The
 * interstitials share a helper that fixes their colours, font sizes and close button, so they
 * differ only in pictures and words. The rewarded ad is filled in field by field, with a countdown
 * and a reward where the others have a close delay.
 */
#include "ads/HouseCreatives.h"

namespace cw {

namespace {

constexpr Color kCream = {0.98f, 0.93f, 0.84f, 1.0f};

HouseCreative Interstitial(const char* background, const char* image, const char* title,
                           const char* body) {
  HouseCreative c;
  c.format = AdFormat::Interstitial;
  c.background = Asset{background};
  c.image = Asset{image};
  c.title = title;
  c.body = body;
  c.textColor = kCream;
  c.titleFontSize = 48;
  c.bodyFontSize = 26;
  c.closeImage = Asset{"texture/icon/close?color=copper&size=96"};
  c.closeDelay = 2.0f;
  return c;
}

}  // namespace

std::vector<HouseCreative> HouseCreatives() {
  std::vector<HouseCreative> all;
  all.push_back(Interstitial(
      "texture/gradient?from=night&to=0.55,0.33,0.16&direction=vertical&size=128",
      "texture/gradient?from=1,0.86,0.55,1&to=0.85,0.48,0.25,0&direction=radial&size=256",
      "Try the Dunes track",
      "Sand, heat and one long sweeping bend. Pick it from the season list."));
  all.push_back(
      Interstitial("texture/gradient?from=0.12,0.14,0.2&to=night&direction=radial&size=128",
                   "texture/icon/gear?color=copper&size=256", "Upgrade your engine in the garage",
                   "More top speed and more revs: spend your credits where the laps are won."));
  all.push_back(
      Interstitial("texture/gradient?from=night&to=0.3,0.16,0.1&direction=horizontal&size=128",
                   "texture/icon/star?color=1,0.84,0.36&size=256", "Climb the career ladder",
                   "Beat the rivals one by one, then take on the boss race."));

  HouseCreative credits;
  credits.format = AdFormat::Rewarded;
  credits.background = Asset{"texture/gradient?from=night&to=copper&direction=vertical&size=128"};
  credits.image = Asset{"texture/icon/coin?color=1,0.84,0.36&size=256"};
  credits.title = "Free coins";
  credits.body = "Watch to the end and 20 coins go to your wallet.";
  credits.textColor = kCream;
  credits.titleFontSize = 48;
  credits.bodyFontSize = 26;
  credits.closeImage = Asset{"texture/icon/close?color=copper&size=96"};
  credits.countdownText = "Reward in {seconds}";
  credits.rewardSeconds = 5.0f;
  // RewardAdOffer ignores the Reward it is handed and sends "AddReward" to the wallet, so changing
  // the amount here does not change what that offer pays. The body text above also states the 20
  // and has to be kept in step by hand.
  credits.reward = Reward{"credits", 20.0};
  all.push_back(std::move(credits));
  return all;
}

}  // namespace cw
