#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/RewardAdOffer.h"
#include "packages/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiInput.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class AdScenesTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// Every scene with a break for an ad has the object the finish and pause screens send
// "ShowBanner" to, and the menu has it too, so the consent step runs at start-up.
TEST_F(AdScenesTest, EveryTrackAndTheMenuHaveTheInterstitialObjectReadyForShowBanner) {
  for (const char* scene : {"NewMenu", "Track1", "NewLevel", "Dunes", "Level"}) {
    SCOPED_TRACE(scene);
    AdService& ads = AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads.AttachTo(engine);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    GameObject* object = engine.Find("Interstitial Ad");
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->parent(), nullptr) << "a root, found by name";
    auto* manager = object->GetComponent<AdManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isTest) << "the game ships with its live unit";
    for (int i = 0; i < 10; ++i) engine.Frame();
    // The menu's free-coins offer loads its rewarded video beside the interstitial.
    std::vector<AdLoadRecord> interstitials;
    for (const AdLoadRecord& load : ads.loads())
      if (load.format == AdFormat::Interstitial) interstitials.push_back(load);
    EXPECT_EQ(ads.loads().size() - interstitials.size(), scene == std::string("NewMenu") ? 1u : 0u);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].adUnit, "copperwave-interstitial-1");
    EXPECT_EQ(manager->TestID, "copperwave-interstitial-test");
    object->SendMessage(msg::ShowBanner);
    EXPECT_EQ(ads.showing(), AdFormat::Interstitial);
  }
}

// The free-coins entry of the menu, tapped as a player would: it opens the offer, whose shade
// keeps taps off the menu under it; the video plays, and both pop-ups have a way back.
TEST_F(AdScenesTest, TheMenusFreeCoinsEntryOpensTheOfferAndPlaysTheVideo) {
  AdService& ads = AdService::Install(std::make_unique<HeadlessAdBackend>());
  ads.AttachTo(engine);
  // A returning player: the name is stored, so no name entry covers the menu.
  Prefs::SetString(ProgressKeys::PlayerName, "Nova 9");
  ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
  GameObject* entry = engine.Find("Canvas/Entries/FreeCoins");
  ASSERT_NE(entry, nullptr);
  auto* offer = entry->GetComponent<RewardAdOffer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->isTesting) << "the game ships with its live unit";
  EXPECT_EQ(offer->TestID, "copperwave-rewarded-test");
  GameObject* popUp = engine.FindPath("Canvas/VideoPopUp");
  GameObject* noAds = engine.FindPath("Canvas/NoAds");
  ASSERT_EQ(offer->VideoPopUp, popUp);
  ASSERT_EQ(offer->NoAds, noAds);
  for (int i = 0; i < 10; ++i) engine.Frame();
  auto tap = [&](float x, float y) {
    EXPECT_TRUE(UiInput::Tap(engine, {x, y})) << x << ", " << y;
    engine.Frame();
  };

  tap(150, 48);  // the entry, top left
  EXPECT_TRUE(popUp->activeSelf());
  tap(220, 530);  // "Meadow Ring" under the shade
  EXPECT_EQ(engine.sceneName(), "NewMenu");
  tap(770, 560);  // "Not now"
  EXPECT_FALSE(popUp->activeSelf());

  tap(150, 48);
  tap(505, 560);  // "Watch video"
  EXPECT_EQ(ads.showing(), AdFormat::Rewarded);
  bool rewardedLoad = false;
  for (const AdLoadRecord& load : ads.loads())
    rewardedLoad |= load.format == AdFormat::Rewarded && load.adUnit == "copperwave-rewarded-1";
  EXPECT_TRUE(rewardedLoad);
  ads.SetNextLoad(LoadAnswer::NoFill);  // the reload after the close brings nothing
  ASSERT_TRUE(ads.EndShowing(ShowEnd::Closed));
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_FALSE(popUp->activeSelf());

  tap(150, 48);
  tap(505, 560);
  EXPECT_TRUE(noAds->activeSelf());
  tap(640, 496);  // "OK"
  EXPECT_FALSE(noAds->activeSelf());
  EXPECT_EQ(engine.sceneName(), "NewMenu");
}

}  // namespace
}  // namespace cw
