/*
 * Drives AdManager through consent, loading, showing and the end of a show against a headless ad
 * service whose answers the tests choose. The fixture installs a new service, attaches it to the
 * engine and marks the log, so loads and log lines are counted from a known start. Answers arrive
 * only as frames run, so a test asks for something, steps the engine with Settle and then looks at
 * the recorded loads, the ad on screen and the log. Tests that loop over cases repeat that set-up
 * for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "packages/ads/AdService.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

constexpr const char* kLoading = "Loading the interstitial ad.";
constexpr const char* kLoadFailed = "interstitial ad failed to load an ad with error : ";

class AdManagerTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    // Later log checks start from this mark, so lines written during set-up do not count.
    mark = Log::NextLineNumber();
  }

  // The scene's "Interstitial Ad", its consent step started as it is created.
  AdManager* Create(bool isTest = false) {
    object = engine.CreateObject("Interstitial Ad");
    // The object stays inactive while its fields are filled in, because activating it starts the
    // consent step, which must find the unit ids and isTest already set.
    object->SetActive(false);
    auto* manager = object->AddComponent<AdManager>();
    manager->FullScreenID = "unit-live";
    manager->TestID = "unit-test";
    manager->isTest = isTest;
    object->SetActive(true);
    return manager;
  }
  // Long enough for any answer of the service (each comes a frame after it was asked for).
  void Settle(int frames = 10) {
    for (int i = 0; i < frames; ++i) engine.Frame();
  }
  void ShowBanner() { object->SendMessage(msg::ShowBanner); }
  std::vector<std::string> LoadedUnits() const {
    std::vector<std::string> units;
    for (const AdLoadRecord& load : ads->loads()) units.push_back(load.adUnit);
    return units;
  }
  bool Showing() const { return ads->showing() == AdFormat::Interstitial; }
  std::vector<std::string> Errors() const {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Since(mark))
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
  }

  Engine engine;
  AdService* ads = nullptr;
  GameObject* object = nullptr;
  std::size_t mark = 0;
};

using Units = std::vector<std::string>;

// Consent is requested as soon as the object is active, but the load follows only after frames
// have run. Showing the ad starts no load either, so the count is still one at the end.
TEST_F(AdManagerTest, CreationAsksForConsentThenKeepsOneInterstitialLoaded) {
  AdManager* manager = Create();
  ASSERT_EQ(ads->consentRequests().size(), 1u);
  EXPECT_FALSE(ads->consentRequests()[0].tagForUnderAgeOfConsent);
  EXPECT_TRUE(ads->loads().empty()) << "nothing loads before consent is in";
  Settle(60);
  EXPECT_EQ(LoadedUnits(), Units{"unit-live"});
  // An ASSERT stops the test here if no ad is held, since the next line dereferences it.
  ASSERT_NE(manager->interstitial, nullptr);
  EXPECT_TRUE(manager->interstitial->CanShow());
  EXPECT_EQ(Log::Count(kLoading, mark), 1u);
  EXPECT_FALSE(Showing()) << "a loaded ad waits for ShowBanner";
  ShowBanner();
  EXPECT_TRUE(Showing());
  EXPECT_EQ(ads->loads().size(), 1u);
}

TEST_F(AdManagerTest, ShowBannerBeforeTheFirstLoadCompletedShowsNothingAndStartsALoad) {
  AdManager* manager = Create();
  while (ads->loads().empty()) engine.Frame();  // the consent step's load is on its way
  // One load is already recorded but its answer has not been delivered, so this call finds no ad
  // and asks for a second load.
  ShowBanner();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ads->loads().size(), 2u);
  Settle();
  ASSERT_NE(manager->interstitial, nullptr);
  EXPECT_FALSE(Showing()) << "the load's ad is only kept";
  ShowBanner();
  EXPECT_TRUE(Showing());
}

// However a shown ad ends, soon or late, the game goes on with exactly one new load, and the
// ad it brings is shown by the next ShowBanner.
TEST_F(AdManagerTest, EachEndOfAShownAdIsFollowedByExactlyOneLoad) {
  struct Case {
    ShowEnd end;
    int framesShown;
  };
  const Case cases[] = {
      {ShowEnd::Closed, 120}, {ShowEnd::Closed, 0}, {ShowEnd::Failed, 30}, {ShowEnd::Failed, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ShowEndName(c.end)) + " after " + std::to_string(c.framesShown));
    // A new service per case starts with an empty load list, which makes the expected count of 2
    // the first load plus the one after the show ended.
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    AdManager* manager = Create();
    Settle();
    ShowBanner();
    ASSERT_TRUE(Showing());
    // Zero frames ends the show in the same frame it began, the shortest show there can be.
    Settle(c.framesShown);
    ASSERT_TRUE(ads->EndShowing(c.end));
    Settle(120);
    EXPECT_EQ(ads->loads().size(), 2u);
    EXPECT_FALSE(Showing());
    ASSERT_NE(manager->interstitial, nullptr);
    EXPECT_TRUE(manager->interstitial->CanShow()) << "the next ad is ready";
    ShowBanner();
    EXPECT_TRUE(Showing());
    // The object is removed before the next case creates another of the same name, so only one
    // manager reacts to that case's service.
    engine.Destroy(object);
    engine.Frame();
  }
}

TEST_F(AdManagerTest, AFailedLoadIsLoggedAndNotRetriedUntilTheNextShowBanner) {
  struct Case {
    LoadAnswer answer;
    const char* text;
  };
  const Case cases[] = {
      {LoadAnswer::Fail, "Code: 2, Message: The ad request failed: network error."},
      {LoadAnswer::NoFill, "Code: 3, Message: No ad to show."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LoadAnswerName(c.answer));
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    // The mark moves for each case, otherwise the error line of the previous case would be counted
    // again.
    mark = Log::NextLineNumber();
    // The chosen answer has to be set before Create, whose consent step leads to the load it
    // applies to. It serves one load only: the later load from ShowBanner is filled.
    ads->SetNextLoad(c.answer);
    AdManager* manager = Create();
    Settle(300);
    EXPECT_EQ(Errors(), std::vector<std::string>{kLoadFailed + std::string(c.text)});
    EXPECT_EQ(manager->interstitial, nullptr);
    EXPECT_EQ(ads->loads().size(), 1u) << "no retry of its own";

    ShowBanner();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(ads->loads().size(), 2u);
    Settle();
    ShowBanner();
    EXPECT_TRUE(Showing()) << "the game goes on to its next ad";
    engine.Destroy(object);
    engine.Frame();
  }
}

// Either consent error ends the step before a load and leaves one error line. A later ShowBanner
// still loads, because the service itself goes on allowing requests.
TEST_F(AdManagerTest, AConsentErrorStopsTheStepWithItsLineButNotALaterShowBanner) {
  struct Case {
    ConsentAnswer answer;
    const char* line;
  };
  const Case cases[] = {
      {ConsentAnswer::UpdateError,
       "Code: 2, Message: The consent information could not be updated."},
      {ConsentAnswer::FormError, "Code: 0, Message: The consent form could not be shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ConsentAnswerName(c.answer));
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    mark = Log::NextLineNumber();
    ads->SetNextConsent(c.answer);
    // Created as a test build on purpose: the live unit remaining in FullScreenID shows that the
    // switch to TestID was not reached.
    AdManager* manager = Create(/*isTest=*/true);
    Settle(120);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.line});
    EXPECT_TRUE(ads->loads().empty());
    EXPECT_EQ(Log::Count(kLoading, mark), 0u);
    EXPECT_EQ(manager->FullScreenID, "unit-live") << "the test unit comes with consent only";

    ShowBanner();
    Settle();
    EXPECT_EQ(LoadedUnits(), Units{"unit-live"});
    ShowBanner();
    EXPECT_TRUE(Showing());
    engine.Destroy(object);
    engine.Frame();
  }
}

TEST_F(AdManagerTest, WhileAdsMayNotBeRequestedNothingLoadsShowsOrLogs) {
  ads->SetCanRequestAds(false);
  AdManager* manager = Create();
  Settle();
  for (int i = 0; i < 3; ++i) {
    ShowBanner();
    Settle();
  }
  EXPECT_TRUE(ads->loads().empty());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(manager->interstitial, nullptr);
  // This covers every log level, so even the loading line must be absent while requests are
  // barred.
  EXPECT_TRUE(Log::Since(mark).empty());

  ads->SetCanRequestAds(true);
  // Nothing is held yet, so the first call only loads and the second one shows the ad.
  ShowBanner();
  Settle();
  ShowBanner();
  EXPECT_TRUE(Showing());
}

// The three loads are the one after consent, the one after a closed show and the one after a
// failed show. All of them use TestID, because it has replaced FullScreenID for good.
TEST_F(AdManagerTest, TheTestUnitServesEveryLoadOnceConsentAllowsAdvertising) {
  AdManager* manager = Create(/*isTest=*/true);
  Settle();
  EXPECT_EQ(manager->FullScreenID, "unit-test");
  ShowBanner();
  ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
  Settle();
  ShowBanner();
  ASSERT_TRUE(ads->EndShowing(ShowEnd::Failed));
  Settle();
  // The extra parentheses keep the preprocessor from splitting the braced list into macro
  // arguments at its commas.
  EXPECT_EQ(LoadedUnits(), (Units{"unit-test", "unit-test", "unit-test"}));
}

TEST_F(AdManagerTest, TheOtherEntryPointsLoadAndShowAsTheMainOnesDo) {
  // With requests barred during creation the consent step loads nothing, so the first recorded
  // load is the one from OldStart.
  ads->SetCanRequestAds(false);
  AdManager* manager = Create(/*isTest=*/true);
  Settle();
  ads->SetCanRequestAds(true);
  manager->OldStart();  // the start without the consent form
  Settle();
  EXPECT_EQ(LoadedUnits(), Units{"unit-test"});
  manager->LoadSplash();
  // No frame has run since LoadSplash, so the release happens inside the call and not when the new
  // ad arrives.
  EXPECT_EQ(manager->interstitial, nullptr) << "every load releases the held ad first";
  Settle();
  manager->ShowNetworkBanner();
  EXPECT_TRUE(Showing());
  // One line comes from OldStart and one from LoadSplash; showing the ad adds none.
  EXPECT_EQ(Log::Count(kLoading, mark), 2u);
}

// The first half destroys the object while its consent answer is still on the way, the second
// while its ad is on screen.
TEST_F(AdManagerTest, AnswersForAnObjectThatWentAreDroppedAndItsAdLeavesTheScreen) {
  Create();
  engine.Destroy(object);
  Settle();
  EXPECT_TRUE(ads->loads().empty());
  EXPECT_EQ(ads->pendingDeliveries(), 0u);

  Create();
  Settle();
  ShowBanner();
  ASSERT_TRUE(Showing());
  engine.Destroy(object);
  engine.Frame();
  EXPECT_FALSE(Showing());
  Settle();
  // Taking the ad down with its object is not followed by a reload, unlike a close or a failed
  // show.
  EXPECT_EQ(ads->loads().size(), 1u);
}

}  // namespace
}  // namespace cw
