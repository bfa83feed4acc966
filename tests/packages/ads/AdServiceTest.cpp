/*
 * Runs the ad service on a headless backend and steps the engine by hand to check what reaches the
 * game, in what order and on which frame. Requests, shows and endings are noted by the service at
 * once, but their callbacks wait for a later engine.Frame(), so the tests act, step a frame and
 * compare the log of events. The fixture holds the loaded ads and that log, into which the load
 * completions and ad handlers write. Two small components ask for ads from inside a frame, to
 * cover retries and askers that vanish. The last test moves the service between engines and
 * replaces it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

// Keeps the code and drops the message, so an expected text such as "error 2" does not depend on
// wording.
std::string Describe(const std::optional<AdError>& error) {
  return error ? "error " + std::to_string(error->code) : "ok";
}

// Members are destroyed in reverse order, so the ads go first, while the event log their handlers
// write to and the engine still exist.
class AdServiceTest : public ::testing::Test {
 protected:
  // A fresh service for each test, which lets the tests count loads() and consentRequests() from
  // zero.
  void SetUp() override { ads = &AdService::Install(std::make_unique<HeadlessAdBackend>()); }

  // Loads an interstitial as the game does, keeping what arrives.
  void LoadInterstitial(const std::string& unit = "interstitial-unit") {
    // The completion captures the fixture and runs on a later frame. A failed load is logged but
    // leaves the ad already held in place; a successful one replaces it, which destroys the former
    // ad.
    ads->LoadInterstitial(
        unit, [this](std::unique_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
          events.push_back("loaded " + Describe(error));
          if (ad) interstitial = std::move(ad);
        });
  }
  void LoadRewarded(const std::string& unit = "rewarded-unit") {
    ads->LoadRewarded(unit,
                      [this](std::unique_ptr<RewardedAd> ad, const std::optional<AdError>& error) {
                        events.push_back("loaded " + Describe(error));
                        if (ad) rewarded = std::move(ad);
                      });
  }
  // Called before Show(), so that the opening events are caught too. All ads write to the same
  // log, which makes the order between two ads visible. A test that needs another reaction assigns
  // the handler again afterwards.
  void Listen(FullScreenAd& ad) {
    ad.onOpened = [this] { events.push_back("opened"); };
    ad.onImpression = [this] { events.push_back("impression"); };
    ad.onPaid = [this](const AdValue&) { events.push_back("paid"); };
    ad.onClicked = [this] { events.push_back("clicked"); };
    ad.onClosed = [this] { events.push_back("closed"); };
    ad.onFailed = [this](const AdError& e) { events.push_back("failed: " + e.message); };
  }
  // Empties the log as it returns it, so each comparison covers just what arrived since the one
  // before.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  Engine engine;
  AdService* ads = nullptr;
  std::vector<std::string> events;
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
};

using Events = std::vector<std::string>;

// Follows one session from consent to the second ad. Each step is asked for inside the answer to
// the step before, so each costs one more frame: consent on the first, the form on the second, the
// ad on the third.
TEST_F(AdServiceTest, ConsentLoadShowCloseAndReloadEachAnswerOnALaterFrame) {
  ads->RequestConsentInfoUpdate({}, [this](const std::optional<AdError>& error) {
    events.push_back("consent " + Describe(error));
    ads->LoadAndShowConsentFormIfRequired([this](const std::optional<AdError>& formError) {
      events.push_back("form " + Describe(formError));
      // The choice to load rests on CanRequestAds(), not on formError, so a form that failed would
      // not by itself stop the load.
      if (ads->CanRequestAds()) LoadInterstitial();
    });
  });
  EXPECT_EQ(Take(), Events{});  // never inside the call that asked
  // The request is on record before its answer has been delivered.
  ASSERT_EQ(ads->consentRequests().size(), 1u);
  EXPECT_FALSE(ads->consentRequests()[0].tagForUnderAgeOfConsent);
  engine.Frame();
  EXPECT_EQ(Take(), Events{"consent ok"});
  engine.Frame();
  EXPECT_EQ(Take(), Events{"form ok"});
  // The load was asked for during the frame just run, so its answer is due on the next one.
  EXPECT_EQ(interstitial, nullptr);
  engine.Frame();
  EXPECT_EQ(Take(), Events{"loaded ok"});
  ASSERT_NE(interstitial, nullptr);
  EXPECT_TRUE(interstitial->CanShow());
  EXPECT_EQ(interstitial->adUnit(), "interstitial-unit");

  // Closed, the game lets the ad go from inside its own handler and loads the next one.
  Listen(*interstitial);
  // The reset destroys the ad, and its onClosed member with it, while that handler is still
  // running. Whatever delivers the event must not need the ad once the handler has returned.
  interstitial->onClosed = [this] {
    events.push_back("closed");
    interstitial.reset();
    LoadInterstitial();
  };
  interstitial->Show();
  // The screen counts as taken as soon as Show() is called, a frame before the ad reports that it
  // opened.
  EXPECT_EQ(ads->showing(), AdFormat::Interstitial);
  EXPECT_FALSE(interstitial->CanShow());
  EXPECT_EQ(Take(), Events{});
  engine.Frame();
  EXPECT_EQ(Take(), (Events{"opened", "impression", "paid"}));
  engine.RunFrames(600);  // a shown ad stays up until told how it ends
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(ads->showing(), AdFormat::Interstitial);

  ASSERT_TRUE(ads->EndShowing(ShowEnd::Closed));
  // Ending works the same way: the screen is free at once, and the closed event follows on the
  // next frame.
  EXPECT_EQ(ads->showing(), std::nullopt);
  engine.Frame();
  EXPECT_EQ(Take(), Events{"closed"});
  // The handler let the ad go and asked for another during this frame, so the holder stays empty
  // until the next.
  EXPECT_EQ(interstitial, nullptr);
  engine.Frame();
  EXPECT_EQ(Take(), Events{"loaded ok"});
  ASSERT_NE(interstitial, nullptr);
  EXPECT_TRUE(interstitial->CanShow());
  // One load came from the consent chain and one from the closed handler.
  ASSERT_EQ(ads->loads().size(), 2u);
  EXPECT_EQ(ads->loads()[1].format, AdFormat::Interstitial);
  EXPECT_EQ(ads->loads()[1].adUnit, "interstitial-unit");
  EXPECT_EQ(ads->loads()[1].outcome, "fill");
}

// A scripted consent answer serves one update and the form after it; the pair that follows, with
// nothing scripted, gets the default "ok/ok".
TEST_F(AdServiceTest, ConsentAnswersCountForTheNextStepOnly) {
  struct Case {
    ConsentAnswer answer;
    const char* update;
    const char* form;
  };
  // The two steps fail separately: after an update error the form still answers ok, and a form
  // error leaves the update ok.
  const Case cases[] = {
      {ConsentAnswer::Granted, "ok", "ok"},
      {ConsentAnswer::UpdateError, "error 2", "ok"},
      {ConsentAnswer::FormError, "ok", "error 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ConsentAnswerName(c.answer));
    std::string update, form, again;
    ads->SetNextConsent(c.answer);
    ads->RequestConsentInfoUpdate({},
                                  [&](const std::optional<AdError>& e) { update = Describe(e); });
    // Asked without waiting for the update's answer. Neither call is made inside a delivery, so
    // one frame brings both answers.
    ads->LoadAndShowConsentFormIfRequired([&](const std::optional<AdError>& e) {
      form = Describe(e);
      if (e) {
        EXPECT_FALSE(e->message.empty());
      }
    });
    engine.Frame();
    EXPECT_EQ(update, c.update);
    EXPECT_EQ(form, c.form);
    ads->RequestConsentInfoUpdate({},
                                  [&](const std::optional<AdError>& e) { again = Describe(e); });
    // The update assigns and the form appends, so "ok/ok" also proves the order. Answered the
    // other way round, the assignment would wipe out the form's part and leave "ok".
    ads->LoadAndShowConsentFormIfRequired(
        [&](const std::optional<AdError>& e) { again += "/" + Describe(e); });
    engine.Frame();
    EXPECT_EQ(again, "ok/ok");
  }
}

// Checks each scripted load answer, and that a missing permission to request ads overrides even a
// scripted fill.
TEST_F(AdServiceTest, LoadsFailAsToldAndRefuseWhileAdsMayNotBeRequested) {
  struct Case {
    const char* label;
    // With nullopt nothing is scripted, and the refusal comes from the missing permission alone.
    std::optional<LoadAnswer> answer;
    bool canRequest;
    int code;  // -1: an ad arrives
    const char* outcome;
  };
  const Case cases[] = {
      {"fill", LoadAnswer::Fill, true, -1, "fill"},
      {"fail", LoadAnswer::Fail, true, kAdErrorNetwork, "fail"},
      {"no fill", LoadAnswer::NoFill, true, kAdErrorNoFill, "noFill"},
      {"no consent", std::nullopt, false, kAdErrorInvalidRequest, "refused"},
      {"no consent beats a fill", LoadAnswer::Fill, false, kAdErrorInvalidRequest, "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ads->SetCanRequestAds(c.canRequest);
    EXPECT_EQ(ads->CanRequestAds(), c.canRequest);
    if (c.answer) ads->SetNextLoad(*c.answer);
    std::unique_ptr<RewardedAd> ad;
    std::optional<AdError> error;
    int answers = 0;
    // The counter catches a completion that runs twice or not at all, which the ad and the error
    // alone would not show.
    ads->LoadRewarded("unit", [&](std::unique_ptr<RewardedAd> a, const std::optional<AdError>& e) {
      ad = std::move(a);
      error = e;
      ++answers;
    });
    // The outcome is on record before the frame that delivers it.
    EXPECT_EQ(ads->loads().back().outcome, c.outcome);
    EXPECT_EQ(ads->loads().back().format, AdFormat::Rewarded);
    engine.Frame();
    EXPECT_EQ(answers, 1);
    if (c.code < 0) {
      EXPECT_NE(ad, nullptr);
      EXPECT_FALSE(error);
    } else {
      EXPECT_EQ(ad, nullptr);
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code, c.code);
      EXPECT_EQ(error->ToString(),
                "Code: " + std::to_string(c.code) + ", Message: " + error->message);
    }
    // The answer was for one load: the next one fills.
    ads->SetCanRequestAds(true);
    // A load may be given no completion; its result is then read from loads(). The frame after it
    // keeps its delivery out of the next case.
    ads->LoadRewarded("unit", nullptr);
    EXPECT_EQ(ads->loads().back().outcome, "fill");
    engine.Frame();
  }
}

// Asks for the next load from inside each completion, as a game that retries would.
class Retrier : public Component {
 public:
  // The frame number of each answer. Its size also ends the chain, since the third answer asks for
  // nothing more.
  std::vector<std::uint64_t> answeredOn;
  // Above zero while a completion runs. An answer given inside the nested Ask() would raise it to
  // 2 and fail the check below.
  int depth = 0;
  // Cleared before asking, so setting it starts one chain and not one per frame.
  bool askInUpdate = false;
  void Update() override {
    if (!askInUpdate) return;
    askInUpdate = false;
    Ask();
  }
  void Ask() {
    AdService::Get().LoadInterstitial(
        "unit", [this](std::unique_ptr<InterstitialAd>, const std::optional<AdError>&) {
          ++depth;
          EXPECT_EQ(depth, 1) << "a completion ran inside another";
          answeredOn.push_back(gameObject()->engine()->frameCount());
          if (answeredOn.size() < 3) Ask();
          --depth;
        });
  }
};

TEST_F(AdServiceTest, CompletionsNeverRunInsideTheCallOrDeliveryThatCausedThem) {
  TypeRegistry::Add<Retrier>("AdsRetrier");
  // The asker is older than the service's object, so it runs first in each frame: an answer
  // must still wait for the next frame rather than come from the same frame's delivery.
  auto* retrier = engine.CreateObject("Asker")->AddComponent<Retrier>();
  ads->AttachTo(engine);
  engine.Frame();
  retrier->askInUpdate = true;  // asks in frame 2
  // Runs frames 2 to 7. The request of frame 2 is answered on 3, and the two made inside answers
  // on 4 and 5; frames 6 and 7 would show an answer too many.
  engine.RunFrames(6);
  EXPECT_EQ(retrier->answeredOn, (std::vector<std::uint64_t>{3, 4, 5}));
}

// Ends a rewarded ad in each possible way, then checks that an ending which does not fit is
// refused with a reason.
TEST_F(AdServiceTest, RewardedAdsGiveTheirRewardBeforeClosingAndOnlyWhenEarned) {
  struct Case {
    ShowEnd end;
    Events events;
  };
  const Case cases[] = {
      {ShowEnd::Reward, {"reward 1", "closed"}},
      {ShowEnd::Closed, {"closed"}},
      {ShowEnd::Failed, {"failed: The ad could not be shown."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShowEndName(c.end));
    LoadRewarded();
    engine.Frame();
    Take();
    ASSERT_NE(rewarded, nullptr);
    Listen(*rewarded);
    // The reward has its own callback, given to Show(), but it writes to the same log so that its
    // place before "closed" can be checked.
    rewarded->Show([this](const Reward& r) {
      events.push_back("reward " + std::to_string(static_cast<int>(r.amount)));
    });
    EXPECT_EQ(ads->showing(), AdFormat::Rewarded);
    // Ended before its opening was reported: a failed show reports nothing but the failure.
    if (c.end != ShowEnd::Failed) {
      engine.Frame();
      EXPECT_EQ(Take(), (Events{"opened", "impression", "paid"}));
    }
    ASSERT_TRUE(ads->EndShowing(c.end));
    engine.Frame();
    EXPECT_EQ(Take(), c.events);
    EXPECT_EQ(ads->showing(), std::nullopt);
    rewarded.reset();
  }

  LoadInterstitial();
  engine.Frame();
  interstitial->Show();
  std::string error;
  // A refused ending changes nothing: the interstitial is still up and can then be closed
  // properly.
  EXPECT_FALSE(ads->EndShowing(ShowEnd::Reward, &error));
  EXPECT_EQ(error, "an interstitial has no reward");
  EXPECT_EQ(ads->showing(), AdFormat::Interstitial);
  EXPECT_TRUE(ads->EndShowing(ShowEnd::Closed));
  EXPECT_FALSE(ads->EndShowing(ShowEnd::Closed, &error));
  EXPECT_EQ(error, "no ad is showing");
}

TEST_F(AdServiceTest, AnAdShowsOnceAndOneAtATime) {
  LoadInterstitial("first");
  LoadInterstitial("second");
  engine.Frame();
  Take();
  // Both arrived; the second landed in `interstitial`. Keep the first apart.
  ASSERT_NE(interstitial, nullptr);
  // Both loads were answered in the same frame, and storing the second ad destroyed the first.
  // This move frees the holder for the third load, which would otherwise destroy this ad as well.
  std::unique_ptr<InterstitialAd> second = std::move(interstitial);
  LoadInterstitial("third");
  engine.Frame();
  Take();
  Listen(*second);
  Listen(*interstitial);
  second->Show();
  // The refusal is reported through onFailed on the next frame, after the events of the ad that is
  // up.
  interstitial->Show();  // another ad is up
  engine.Frame();
  EXPECT_EQ(Take(), (Events{"opened", "impression", "paid", "failed: Another ad is showing."}));
  ads->EndShowing(ShowEnd::Closed);
  // The screen is free again by now, so the failure comes from this ad having been used, not from
  // another one showing.
  second->Show();  // shown already
  engine.Frame();
  EXPECT_EQ(Take(), (Events{"closed", "failed: The ad was shown already."}));
  EXPECT_EQ(ads->showing(), std::nullopt);
}

TEST_F(AdServiceTest, DestroyingAShowingAdTakesItDownWithoutAnotherWord) {
  LoadInterstitial();
  engine.Frame();
  Take();
  Listen(*interstitial);
  interstitial->Show();
  engine.Frame();
  Take();
  // Leaves a click waiting for delivery when the ad is destroyed on the next line.
  ads->ClickShowing();
  interstitial->Destroy();
  EXPECT_EQ(ads->showing(), std::nullopt);
  // Destroy() ends the ad but not the C++ object, which can still be asked about its state.
  EXPECT_TRUE(interstitial->destroyed());
  EXPECT_FALSE(interstitial->CanShow());
  engine.RunFrames(3);
  EXPECT_EQ(Take(), Events{});  // not even the click that was on its way

  // Dropped rather than destroyed, the same: and the screen is free for the next ad.
  LoadRewarded();
  engine.Frame();
  Take();
  Listen(*rewarded);
  // No reward callback is needed. No frame runs before the reset, so here the opening events
  // themselves are still waiting and must be dropped.
  rewarded->Show(nullptr);
  rewarded.reset();
  EXPECT_EQ(ads->showing(), std::nullopt);
  engine.Frame();
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(ads->pendingDeliveries(), 0u);
}

// Asks and is gone in the same frame, as a menu left at once would be.
class LeavingAsker : public Component {
 public:
  // Points at a variable of the test, because the component is gone by the time the result is
  // checked.
  bool* answered = nullptr;
  void Update() override {
    // The object passed last ties the answer to its lifetime. Without it the completion would run
    // later and reach through `this` into a freed component.
    AdService::Get().LoadInterstitial(
        "unit",
        [this](std::unique_ptr<InterstitialAd>, const std::optional<AdError>&) {
          *answered = true;
        },
        gameObject());
    Destroy(gameObject());
  }
};

TEST_F(AdServiceTest, AnswersForAnObjectFreedBeforeTheyAreDueAreDropped) {
  TypeRegistry::Add<LeavingAsker>("AdsLeavingAsker");
  ads->AttachTo(engine);
  bool answered = false;
  engine.CreateObject("Menu")->AddComponent<LeavingAsker>()->answered = &answered;
  engine.RunFrames(3);
  EXPECT_FALSE(answered);
  // The request itself was made and stays on record; its answer alone is dropped.
  EXPECT_EQ(ads->loads().size(), 1u);
  EXPECT_EQ(ads->pendingDeliveries(), 0u);
}

TEST_F(AdServiceTest, TheServiceLivesOnASurvivorObjectAndLetsGoOfAnEngineThatWent) {
  {
    // Created after the fixture's engine, it takes over as the running one, so the load below puts
    // the service's object here.
    Engine other;  // the running engine now
    bool answered = false;
    ads->LoadInterstitial("unit", [&](std::unique_ptr<InterstitialAd>,
                                      const std::optional<AdError>&) { answered = true; });
    GameObject* host = other.FindPath("AdService");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(engine.FindPath("AdService"), nullptr);
    // Switching to an empty scene removes neither the host object nor the answer still waiting.
    other.SwitchTo(std::make_unique<SceneContents>());
    EXPECT_EQ(other.FindPath("AdService"), host);
    EXPECT_EQ(ads->pendingDeliveries(), 1u);
  }
  // What the engine that went was to deliver went with it; the next call moves the service to
  // the engine that runs now.
  EXPECT_EQ(ads->pendingDeliveries(), 0u);
  bool answered = false;
  // Nothing is attached by hand: the call itself finds the running engine, and the answer arrives
  // there.
  ads->LoadInterstitial("unit", [&](std::unique_ptr<InterstitialAd>,
                                    const std::optional<AdError>&) { answered = true; });
  engine.Frame();
  EXPECT_TRUE(answered);
  EXPECT_NE(engine.FindPath("AdService"), nullptr);

  // A service installed after it takes the same object over.
  GameObject* host = engine.FindPath("AdService");
  // From here the test works through `next`, since `ads` came from the earlier Install().
  AdService& next = AdService::Install(std::make_unique<HeadlessAdBackend>());
  next.AttachTo(engine);
  engine.Frame();
  // The same pointer means that the object was reused and no second one of that name was found in
  // its place.
  EXPECT_EQ(engine.FindPath("AdService"), host);
}

}  // namespace
}  // namespace cw
