#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardAdOffer.h"
#include "packages/ads/AdService.h"
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"
#include "support/MessageProbe.h"

namespace cw {
namespace {

using test_support::MessageProbe;
using Units = std::vector<std::string>;

class RewardAdOfferTest : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    MessageProbe::Register();
  }
  void SetUp() override {
    GameTest::SetUp();
    AudioSource::SetGlobalPause(false);
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    // The wallet's stand-in: it only notes when "AddReward" reaches it.
    wallet = engine.CreateObject("CreditManager")->AddComponent<MessageProbe>();
    popUp = engine.CreateObject("VideoPopUp");
    popUp->SetActive(false);
    noAds = engine.CreateObject("NoAds");
    noAds->SetActive(false);
    mark = Log::NextLineNumber();
  }
  void TearDown() override {
    AudioSource::SetGlobalPause(false);
    GameTest::TearDown();
  }

  // The menu's offer button, its first load started as it is created.
  RewardAdOffer* Create(bool isTesting = false, bool withTestUnit = true) {
    object = engine.CreateObject("FreeCoins");
    object->SetActive(false);
    offer = object->AddComponent<RewardAdOffer>();
    offer->RewardedID = "unit-live";
    if (withTestUnit) offer->TestID = "unit-test";
    offer->isTesting = isTesting;
    offer->VideoPopUp = popUp;
    offer->NoAds = noAds;
    object->SetActive(true);
    return offer;
  }
  // Long enough for any answer of the service (each comes a frame after it was asked for).
  void Settle(int frames = 10) {
    for (int i = 0; i < frames; ++i) engine.Frame();
  }
  void Click() { object->SendMessage(msg::OnClick); }
  void Accept() { object->SendMessage(msg::ShowRewarded); }
  // Opens the offer and accepts it with a video loaded.
  void Watch() {
    Click();
    Accept();
    ASSERT_TRUE(Showing());
  }
  bool Showing() const { return ads->showing() == AdFormat::Rewarded; }
  Units LoadedUnits() const {
    Units units;
    for (const AdLoadRecord& load : ads->loads()) units.push_back(load.adUnit);
    return units;
  }

  Engine engine;
  AdService* ads = nullptr;
  MessageProbe* wallet = nullptr;
  GameObject* popUp = nullptr;
  GameObject* noAds = nullptr;
  GameObject* object = nullptr;
  RewardAdOffer* offer = nullptr;
  std::size_t mark = 0;
};

TEST_F(RewardAdOfferTest, CreationLoadsAVideoAtOnceAndAcceptingTheOfferShowsIt) {
  Create();
  EXPECT_EQ(LoadedUnits(), Units{"unit-live"}) << "the offer does not wait for consent";
  EXPECT_TRUE(ads->consentRequests().empty());
  EXPECT_EQ(offer->creditManager, wallet->gameObject());
  Settle();
  ASSERT_NE(offer->rewardedAd, nullptr);
  EXPECT_FALSE(popUp->activeSelf()) << "the pop-up waits for the button";
  EXPECT_FALSE(Showing());

  Click();
  EXPECT_TRUE(popUp->activeSelf());
  Accept();
  EXPECT_TRUE(Showing());
  EXPECT_FALSE(noAds->activeSelf());
  EXPECT_EQ(ads->loads().size(), 1u);
  EXPECT_TRUE(Log::Since(mark).empty());
}

// Closed before the reward, soon or late, and whatever had paused the sound before: the pop-up
// goes, the sound plays again, nothing is paid and the next video is loaded and can be watched.
TEST_F(RewardAdOfferTest, AVideoClosedEarlyPaysNothingAndTheNextOneIsReady) {
  struct Case {
    int framesShown;
    bool audioPausedBefore;
  };
  const Case cases[] = {{0, false}, {90, false}, {30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("after " + std::to_string(c.framesShown) +
                 (c.audioPausedBefore ? " frames, sound paused" : " frames"));
    AudioSource::SetGlobalPause(c.audioPausedBefore);
    Create();
    Settle();
    Watch();
    Settle(c.framesShown);
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
    Settle(120);
    EXPECT_TRUE(wallet->rewards.empty());
    EXPECT_FALSE(offer->isRewarded);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_FALSE(noAds->activeSelf());
    EXPECT_FALSE(AudioSource::globalPaused());
    EXPECT_EQ(ads->loads().size(), 2u);
    Click();
    Accept();
    EXPECT_TRUE(Showing()) << "the reloaded video";
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
    engine.Destroy(object);
    Settle();
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
  }
}

// The reward callback only raises the flag; the wallet hears of it on the next frame, once,
// whether the close comes later or in the same frame as the reward. What the service still
// reports after that (the close, another reward asked for) pays nothing more.
TEST_F(RewardAdOfferTest, AWatchedVideoPaysOnceOnTheFrameAfterTheReward) {
  for (bool closedWithTheReward : {false, true}) {
    SCOPED_TRACE(closedWithTheReward ? "closed with the reward" : "closed later");
    wallet->rewards.clear();
    Create();
    Settle();
    Watch();
    Settle(30);
    ASSERT_TRUE(closedWithTheReward ? ads->EndShowing(ShowEnd::Reward) : ads->GrantReward());
    engine.Frame();  // the service delivers the reward
    const std::uint64_t rewardFrame = engine.frameCount();
    EXPECT_TRUE(offer->isRewarded);
    EXPECT_TRUE(wallet->rewards.empty()) << "nothing is paid inside the ad's callback";
    engine.Frame();
    EXPECT_EQ(wallet->rewards, std::vector<std::uint64_t>{rewardFrame + 1});
    EXPECT_FALSE(offer->isRewarded);

    if (!closedWithTheReward) {
      EXPECT_TRUE(Showing()) << "the video runs on to its close";
      EXPECT_FALSE(ads->GrantReward()) << "one reward a show";
      ASSERT_TRUE(ads->EndShowing(ShowEnd::Reward));
    }
    Settle(120);
    EXPECT_EQ(wallet->rewards.size(), 1u);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_FALSE(ads->EndShowing(ShowEnd::Closed)) << "nothing left to close";

    // The next watched video pays again.
    Watch();
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Reward));
    Settle();
    EXPECT_EQ(wallet->rewards.size(), 2u);
    engine.Destroy(object);
    Settle();
  }
}

TEST_F(RewardAdOfferTest, AcceptingBeforeTheFirstLoadCompletedShowsTheNoticeAndLoadsNothing) {
  Create();
  Click();
  Accept();
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_TRUE(noAds->activeSelf());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ads->loads().size(), 1u) << "only the creation's own load";
  Settle();
  EXPECT_NE(offer->rewardedAd, nullptr);
  EXPECT_FALSE(Showing()) << "the video that came in waits to be accepted";
}

// However the load goes wrong, it is silent and not retried; the offer still opens, tells the
// player there is no video, and the game runs on. The next visit of the menu creates the offer
// anew, and its load brings a video that can be watched.
TEST_F(RewardAdOfferTest, FailedLoadsAndNoFillLeaveTheOfferUsableLater) {
  enum class Wrong { Fail, NoFill, Refused };
  struct Case {
    Wrong wrong;
    const char* name;
    std::size_t loads;
  };
  const Case cases[] = {
      {Wrong::Fail, "fail", 1}, {Wrong::NoFill, "noFill", 1}, {Wrong::Refused, "refused", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    mark = Log::NextLineNumber();
    if (c.wrong == Wrong::Fail) ads->SetNextLoad(LoadAnswer::Fail);
    if (c.wrong == Wrong::NoFill) ads->SetNextLoad(LoadAnswer::NoFill);
    if (c.wrong == Wrong::Refused) ads->SetCanRequestAds(false);
    Create();
    Settle(300);
    EXPECT_EQ(ads->loads().size(), c.loads) << "no retry of its own";
    EXPECT_EQ(offer->rewardedAd, nullptr);
    EXPECT_TRUE(Log::Since(mark).empty()) << "a failed load is silent";

    Click();
    EXPECT_TRUE(popUp->activeSelf());
    Accept();
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(noAds->activeSelf());
    EXPECT_FALSE(Showing());
    Settle(60);
    EXPECT_EQ(ads->loads().size(), c.loads) << "the notice starts no load";

    noAds->SetActive(false);
    ads->SetCanRequestAds(true);
    engine.Destroy(object);
    Settle();
    Create();
    Settle();
    Watch();
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Reward));
    Settle();
    EXPECT_EQ(wallet->rewards.size(), 1u);
    wallet->rewards.clear();
    engine.Destroy(object);
    Settle();
  }
}

// The closed video is destroyed but still held, and a destroyed video cannot be shown: until a
// reload succeeds, accepting shows the notice.
TEST_F(RewardAdOfferTest, AfterACloseWhoseReloadFailedTheOfferShowsTheNotice) {
  Create();
  Settle();
  Watch();
  ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
  ads->SetNextLoad(LoadAnswer::NoFill);  // the reload the close starts
  Settle(120);
  ASSERT_NE(offer->rewardedAd, nullptr);
  EXPECT_TRUE(offer->rewardedAd->destroyed());
  Click();
  Accept();
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(noAds->activeSelf());
  EXPECT_EQ(ads->loads().size(), 2u);
}

TEST_F(RewardAdOfferTest, AFailedShowReloadsLeavesThePopUpOpenAndPaysNothing) {
  Create();
  Settle();
  Watch();
  ASSERT_TRUE(ads->EndShowing(ShowEnd::Failed));
  Settle(120);
  EXPECT_EQ(ads->loads().size(), 2u);
  EXPECT_TRUE(popUp->activeSelf());
  EXPECT_FALSE(noAds->activeSelf());
  EXPECT_TRUE(wallet->rewards.empty());
  Accept();
  EXPECT_TRUE(Showing()) << "the player may try again with the new video";
}

TEST_F(RewardAdOfferTest, UnderTestEveryLoadUsesTheTestUnit) {
  struct Case {
    bool withTestUnit;
    std::string unit;
  };
  const Case cases[] = {{true, "unit-test"}, {false, kSampleRewardedAdUnit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    Create(/*isTesting=*/true, c.withTestUnit);
    Settle();
    Watch();
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
    Settle();
    Watch();
    ASSERT_TRUE(ads->EndShowing(ShowEnd::Failed));
    Settle();
    EXPECT_EQ(LoadedUnits(), (Units{c.unit, c.unit, c.unit}));
    engine.Destroy(object);
    Settle();
  }
}

TEST_F(RewardAdOfferTest, TheTestDriveOnlySendsItsMessageWhichNothingAnswers) {
  Create();
  Settle();
  Click();
  object->SendMessage(msg::PlayTestDrive);
  Settle();
  EXPECT_EQ(Log::Count("SendMessage LoadTestDrive has no receiver!", mark), 1u);
  EXPECT_EQ(Log::Since(mark).size(), 1u);
  EXPECT_TRUE(popUp->activeSelf());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ads->loads().size(), 1u);
  EXPECT_TRUE(wallet->rewards.empty());
}

TEST_F(RewardAdOfferTest, WithoutTheWalletAnEarnedRewardIsReportedOnce) {
  engine.Destroy(wallet->gameObject());
  engine.Frame();
  Create();
  EXPECT_EQ(offer->creditManager, nullptr);
  Settle();
  Watch();
  ASSERT_TRUE(ads->EndShowing(ShowEnd::Reward));
  Settle(60);
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Since(mark))
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "RewardAdOffer on FreeCoins has no creditManager (no object named "
                        "CreditManager) to pay the reward"});
  EXPECT_FALSE(offer->isRewarded);
}

// The offer's object goes with its scene while a video is on its way or on screen: nothing of
// the service reaches it afterwards and the video leaves the screen with it.
TEST_F(RewardAdOfferTest, AnOfferThatWentHearsNothingMoreAndItsVideoLeavesTheScreen) {
  Create();
  engine.Destroy(object);
  Settle();
  EXPECT_EQ(ads->pendingDeliveries(), 0u);

  Create();
  Settle();
  Watch();
  ASSERT_TRUE(ads->GrantReward());
  engine.Destroy(object);
  Settle();
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(wallet->rewards.empty());
}

}  // namespace
}  // namespace cw
