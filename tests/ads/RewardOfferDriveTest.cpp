/*
 * Plays the rewarded-video offer in-process: JSON commands go to the driver as text, and the
 * parsed answers show the state of the ads, the scene and its components. The fixture loads the
 * scene, and each test then steps frames between commands, because the effects of an ad event
 * reach the scene only as frames run. Payment is read straight from the wallet probe, which the
 * driver's answers do not cover.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "packages/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/driver/Driver.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameTest.h"
#include "support/MessageProbe.h"

namespace cw {
namespace {

using json = nlohmann::json;
using test_support::MessageProbe;

// A script plays the free-coins offer as a player would, with the `ads` command ending the
// video: a small scene with the offer's button, its pop-up and a stand-in for the wallet.
class RewardOfferDriveTest : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    MessageProbe::Register();
  }
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    // The scene source and the ad backend must both be in place before the load command below
    // runs.
    AdService::Install(std::make_unique<HeadlessAdBackend>()).AttachTo(engine);
    // A failed assertion here makes gtest skip the test body, so the null wallet is never
    // dereferenced.
    ASSERT_EQ(Ask(R"({"cmd":"load","scene":"RewardOffer"})")["ok"], true);
    wallet = engine.Find("CreditManager")->GetComponent<MessageProbe>();
  }
  json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }
  // A failed assertion leaves only this helper; the calling test carries on.
  void OpenAndWatch() {
    ASSERT_EQ(Ask(R"({"cmd":"click","path":"Canvas/FreeCoins"})")["ok"], true);
    ASSERT_EQ(Ask(R"({"cmd":"click","path":"Canvas/VideoPopUp/Watch"})")["ok"], true);
    ASSERT_EQ(Ask(R"({"cmd":"ads"})")["showing"], "rewarded");
  }
  bool PopUpOpen() { return Ask(R"({"cmd":"active","path":"Canvas/VideoPopUp"})")["self"]; }
  // The implicit conversion to bool throws if the answer holds no boolean value.
  bool Flag() {
    return Ask(R"({"cmd":"get","path":"Canvas/FreeCoins","component":"RewardAdOffer",
                   "field":"isRewarded"})")["value"];
  }

  SceneLoader loader{{CW_TEST_FIXTURES "/ads", CW_BUILTIN_ASSETS}};
  // Declared between the two: the driver refers to it and it uses the loader, so destruction runs
  // driver, engine, loader.
  Engine engine;
  Driver driver{engine};
  MessageProbe* wallet = nullptr;
};

TEST_F(RewardOfferDriveTest, ClosedEarlyPaysNothingAndWatchedThroughPaysOnceAFrameLater) {
  Ask(R"({"cmd":"step","frames":2})");
  OpenAndWatch();
  EXPECT_TRUE(PopUpOpen());
  Ask(R"({"cmd":"step","frames":60})");
  EXPECT_EQ(Ask(R"({"cmd":"ads","event":"closed"})")["showing"], nullptr);
  Ask(R"({"cmd":"step","frames":1})");
  EXPECT_FALSE(PopUpOpen());
  Ask(R"({"cmd":"step","frames":30})");
  EXPECT_TRUE(wallet->rewards.empty());
  // One load came before the first video, the second from its close.
  EXPECT_EQ(Ask(R"({"cmd":"ads"})")["loads"].size(), 2u) << "the close loads the next video";

  OpenAndWatch();
  EXPECT_EQ(Ask(R"({"cmd":"ads","event":"reward"})")["showing"], nullptr);
  // The first frame raises the flag, the second pays and lowers it.
  Ask(R"({"cmd":"step","frames":1})");
  EXPECT_TRUE(Flag());
  EXPECT_TRUE(wallet->rewards.empty());
  Ask(R"({"cmd":"step","frames":1})");
  EXPECT_EQ(wallet->rewards.size(), 1u);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(Ask(R"({"cmd":"ads","event":"reward"})")["error"], "no ad is showing");
  Ask(R"({"cmd":"step","frames":30})");
  EXPECT_EQ(wallet->rewards.size(), 1u);
  EXPECT_FALSE(PopUpOpen());
}

TEST_F(RewardOfferDriveTest, WithNoVideoToGiveTheNoticeComesAndTheGameRunsOn) {
  Ask(R"({"cmd":"step","frames":2})");
  OpenAndWatch();
  // The close starts the next load, and noFill leaves that one without a video for the second
  // Watch.
  Ask(R"({"cmd":"ads","event":"closed","nextLoad":"noFill"})");
  Ask(R"({"cmd":"step","frames":5})");
  ASSERT_EQ(Ask(R"({"cmd":"click","path":"Canvas/FreeCoins"})")["ok"], true);
  ASSERT_EQ(Ask(R"({"cmd":"click","path":"Canvas/VideoPopUp/Watch"})")["ok"], true);
  EXPECT_EQ(Ask(R"({"cmd":"ads"})")["showing"], nullptr);
  EXPECT_EQ(Ask(R"({"cmd":"active","path":"Canvas/NoAds"})")["self"], true);
  EXPECT_FALSE(PopUpOpen());
  EXPECT_EQ(Ask(R"({"cmd":"step","frames":60})")["frames"], 60);
  EXPECT_TRUE(wallet->rewards.empty());
}

}  // namespace
}  // namespace cw
