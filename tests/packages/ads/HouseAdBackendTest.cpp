/*
 * Shows house ads through the ad service and plays the user with pointer taps on a simulated
 * screen. The backend is given a list of creatives; showing a loaded ad puts an overlay under the
 * service's object, and the tests read that overlay and the last GUI pass to see what the player
 * would see. They cover the delayed close control, the countdown to a reward, taps kept from the
 * game beneath, and the choice of creative. Frames must run between an action and its check
 * wherever a callback or a drawing is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/ads/AdOverlay.h"
#include "packages/ads/AdService.h"
#include "packages/ads/HouseAdBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace cw {
namespace {

constexpr Vector2 kClose{1220, 60};  // the close control's middle on a 1280 x 800 screen
constexpr Vector2 kMiddle{640, 300};

// The ads differ in format and title alone. The {seconds} mark is filled in when drawn, as in
// "Reward in 5", and the reward reaches the callback as "coins 20".
HouseCreative Creative(AdFormat format, const std::string& title) {
  HouseCreative c;
  c.format = format;
  c.title = title;
  c.body = "Fresh tracks every season.";
  c.image = Asset{"texture/icon/star"};
  c.countdownText = "Reward in {seconds}";
  c.reward = Reward{"coins", 20};
  return c;
}

// A full-screen button of the game's own GUI, under where the ad goes.
class GameButton : public Component {
 public:
  // Stays at zero as long as the overlay keeps taps to itself. The button's text also shows where
  // the game is drawn relative to the ad.
  int clicks = 0;
  void OnGUI() override {
    if (Gui::Current().Button({0, 0, 1280, 800}, "game")) ++clicks;
  }
};

class HouseAdBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Add<GameButton>("AdsGameButton");
    // Two interstitials, so that turns can be seen, and one rewarded ad.
    ads = &AdService::Install(std::make_unique<HouseAdBackend>(
        std::vector<HouseCreative>{Creative(AdFormat::Interstitial, "Dune Rally"),
                                   Creative(AdFormat::Interstitial, "Night Circuit"),
                                   Creative(AdFormat::Rewarded, "Free coins")}));
    ads->AttachTo(engine);
  }

  std::unique_ptr<InterstitialAd> LoadInterstitial() {
    // The completion writes to this local by reference, so the frame that delivers it has to run
    // before the return. A load without an ad gives null.
    std::unique_ptr<InterstitialAd> held;
    ads->LoadInterstitial("unit", [&](std::unique_ptr<InterstitialAd> ad,
                                      const std::optional<AdError>&) { held = std::move(ad); });
    engine.Frame();
    return held;
  }
  // Press and release each get a frame of their own, so a tap moves time on by two frames.
  void Tap(Vector2 at) {
    engine.input().SetPointer(at, true);
    engine.Frame();
    engine.input().SetPointer(at, false);
    engine.Frame();
  }
  AdOverlay* Overlay() {
    // An overlay already marked destroyed may still be found by its path; it counts as gone.
    GameObject* o = engine.FindPath("AdService/Overlay");
    return o && !o->isDestroyed() ? o->GetComponent<AdOverlay>() : nullptr;
  }
  // The texts the last GUI pass drew, front last.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const GuiDraw& d : engine.gui().lastPass())
      if (!d.text.empty()) out.push_back(d.text);
    return out;
  }
  bool Wrote(const std::string& text) {
    for (const std::string& t : Texts())
      if (t == text) return true;
    return false;
  }
  bool Drew(const Asset& texture) {
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.texture == texture) return true;
    return false;
  }

  Engine engine;
  AdService* ads = nullptr;
};

TEST_F(HouseAdBackendTest, AShownInterstitialIsAnOverlayWhoseCloseControlComesAfterADelay) {
  auto* game = engine.CreateObject("Hud")->AddComponent<GameButton>();
  std::unique_ptr<InterstitialAd> ad = LoadInterstitial();
  ASSERT_NE(ad, nullptr);
  int closed = 0, clicked = 0;
  ad->onClosed = [&] { ++closed; };
  ad->onClicked = [&] { ++clicked; };
  ad->Show();
  // The overlay exists as soon as Show() returns, but its texts need a frame to be drawn.
  ASSERT_NE(Overlay(), nullptr);
  engine.RunFrames(2);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"game", "Dune Rally", "Fresh tracks every season."}));
  EXPECT_TRUE(Drew(Asset{"texture/icon/star"}));
  EXPECT_FALSE(Overlay()->closeShown());
  EXPECT_FALSE(Drew(Asset{"texture/icon/close"}));

  // A tap on the ad is the ad's click, and nothing of the game's beneath it sees it.
  Tap(kMiddle);
  // One more frame delivers the click that the tap caused.
  engine.Frame();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(game->clicks, 0);
  Tap(kClose);  // not there yet: that too is a click on the ad
  EXPECT_EQ(ads->showing(), AdFormat::Interstitial);

  // The tests wait in frames because the close control appears with time and not after a number of
  // taps.
  engine.RunFrames(120);
  EXPECT_TRUE(Overlay()->closeShown());
  EXPECT_TRUE(Drew(Asset{"texture/icon/close"}));
  Tap(kClose);
  EXPECT_EQ(ads->showing(), std::nullopt);
  // The overlay goes with the tap itself, while onClosed is counted after the further frame below.
  EXPECT_EQ(Overlay(), nullptr);
  engine.Frame();
  EXPECT_EQ(closed, 1);
  // The closing tap does not fall through to the game's button either.
  EXPECT_EQ(game->clicks, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"game"});
}

TEST_F(HouseAdBackendTest, ARewardedAdCountsDownThenGivesItsRewardAndTheCloseControl) {
  std::unique_ptr<RewardedAd> ad;
  ads->LoadRewarded("unit", [&](std::unique_ptr<RewardedAd> a, const std::optional<AdError>&) {
    ad = std::move(a);
  });
  engine.Frame();
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->onClosed = [&] { events.push_back("closed"); };
  ad->Show(
      [&](const Reward& r) { events.push_back(r.type + " " + std::to_string(int(r.amount))); });
  // The countdown runs on the real clock: a paused game does not hold it.
  engine.SetTimeScale(0.0f);
  engine.RunFrames(2);
  EXPECT_TRUE(Wrote("Reward in 5"));
  EXPECT_TRUE(Wrote("Free coins"));
  // Now 152 frames have run since Show() and the countdown has gone from 5 to 3, although the time
  // scale is zero.
  engine.RunFrames(150);
  EXPECT_TRUE(Wrote("Reward in 3"));
  EXPECT_FALSE(Overlay()->closeShown());
  // A tap where the control will appear does not end the ad early, which would cost the player the
  // reward.
  Tap(kClose);
  EXPECT_EQ(ads->showing(), AdFormat::Rewarded);
  engine.RunFrames(150);
  EXPECT_TRUE(Overlay()->closeShown());
  // The reward is given when the countdown ends, before the player closes the ad, and closing does
  // not give it again.
  EXPECT_EQ(events, std::vector<std::string>{"coins 20"});
  Tap(kClose);
  engine.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"coins 20", "closed"}));
  EXPECT_EQ(Overlay(), nullptr);
}

// Three loads on two interstitials come back to the first one, and the rewarded creative is passed
// over in that rotation.
TEST_F(HouseAdBackendTest, CreativesTakeTurnsAndAFormatWithoutOneHasNoFill) {
  std::vector<std::string> titles;
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<InterstitialAd> ad = LoadInterstitial();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    engine.Frame();
    titles.push_back(Overlay()->creative.title);
    // Clears the screen for the next round, since one ad can show at a time.
    ad->Destroy();
    EXPECT_EQ(Overlay(), nullptr);  // destroying the ad takes its overlay down
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Dune Rally", "Night Circuit", "Dune Rally"}));

  // This service has no rewarded creative at all, so the load below has nothing to offer.
  AdService& only = AdService::Install(std::make_unique<HouseAdBackend>(
      std::vector<HouseCreative>{Creative(AdFormat::Interstitial, "Dune Rally")}));
  std::optional<AdError> error;
  bool answered = false;
  only.LoadRewarded("unit", [&](std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& e) {
    // True only if the completion ran and brought no ad, so a missing answer fails the test as
    // well.
    answered = ad == nullptr;
    error = e;
  });
  engine.Frame();
  EXPECT_TRUE(answered);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, kAdErrorNoFill);
  EXPECT_EQ(only.loads().back().outcome, "noFill");
}

}  // namespace
}  // namespace cw
