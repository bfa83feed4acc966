/*
 * Checks that AdsShow accepts the ad messages without acting on them, and that it does not keep
 * ShowBanner from an AdManager on the same object. Both tests watch the headless ad service for
 * loads, shows and consent requests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdManager.h"
#include "ads/AdsShow.h"
#include "packages/ads/AdService.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class AdsShowTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
    mark = Log::NextLineNumber();
  }

  Engine engine;
  AdService* ads = nullptr;
  std::size_t mark = 0;
};

// Its calls answer their messages, so nothing is reported missing, and they do nothing.
TEST_F(AdsShowTest, ItsCallsAnswerAndDoNothing) {
  GameObject* object = engine.CreateObject("Ads");
  object->AddComponent<AdsShow>();
  // Frames run before the messages as well as after, so start-up work and delayed effects would
  // both be noticed.
  for (int i = 0; i < 5; ++i) engine.Frame();
  object->SendMessage(msg::ShowBanner);
  object->SendMessage(msg::ShowStartApp);
  object->SendMessage(msg::ShowAdRewarded);
  for (int i = 0; i < 5; ++i) engine.Frame();
  // A message without a receiver would be logged, so an empty log proves that all three were
  // answered.
  EXPECT_TRUE(Log::Since(mark).empty());
  EXPECT_TRUE(ads->loads().empty());
  EXPECT_TRUE(ads->consentRequests().empty());
  EXPECT_FALSE(ads->showing());
}

TEST_F(AdsShowTest, ShowBannerStillReachesTheInterstitialBesideIt) {
  GameObject* object = engine.CreateObject("Interstitial Ad");
  object->AddComponent<AdsShow>();
  object->AddComponent<AdManager>()->FullScreenID = "unit-live";
  for (int i = 0; i < 10; ++i) engine.Frame();
  object->SendMessage(msg::ShowBanner);
  EXPECT_EQ(ads->showing(), AdFormat::Interstitial);
  // The single load is the one from AdManager's start; ShowBanner found that ad ready and asked
  // for no other.
  EXPECT_EQ(ads->loads().size(), 1u);
}

}  // namespace
}  // namespace cw
