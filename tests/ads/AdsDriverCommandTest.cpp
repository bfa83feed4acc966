/*
 * Tests the driver's "ads" command, which lets a script read the ad service's state and steer its
 * answers. Requests go in as JSON lines and come back as parsed JSON, and the "step" and "send"
 * commands move frames and deliver ShowBanner, so a whole ad can be played without calling the
 * game's classes. An AdManager supplies the loads and shows that the command reports on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "packages/ads/AdService.h"
#include "packages/ads/HouseAdBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/driver/Driver.h"
#include "platform/ui/Gui.h"
#include "support/GameTest.h"

namespace cw {
namespace {

using json = nlohmann::json;

class AdsDriverCommandTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ads = &AdService::Install(std::make_unique<HeadlessAdBackend>());
    ads->AttachTo(engine);
  }
  // json::parse throws on malformed text, so an answer that is not valid JSON fails the test at
  // once.
  json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }
  void AddInterstitialAd() {
    GameObject* object = engine.CreateObject("Interstitial Ad");
    // The unit id must be in place before activation, which starts the consent step.
    object->SetActive(false);
    object->AddComponent<AdManager>()->FullScreenID = "copperwave-interstitial-1";
    object->SetActive(true);
  }

  // Declared before the driver, which is built on it and so has to be constructed after it and
  // destroyed before it.
  Engine engine;
  Driver driver{engine};
  AdService* ads = nullptr;
};

TEST_F(AdsDriverCommandTest, AScriptPlaysAnAdThroughAndSeesEveryLoad) {
  // With no ad up, "showing" is present as null and not left out.
  EXPECT_EQ(Ask(R"({"cmd":"ads"})"), json::parse(R"({"ok":true,"loads":[],"showing":null})"));
  AddInterstitialAd();
  Ask(R"({"cmd":"step","frames":5})");
  Ask(R"({"cmd":"send","path":"Interstitial Ad","message":"ShowBanner"})");
  json shown = Ask(R"({"cmd":"ads"})");
  EXPECT_EQ(shown["showing"], "interstitial");
  EXPECT_EQ(shown["loads"], json::parse(R"([{"format":"interstitial",
      "adUnit":"copperwave-interstitial-1","outcome":"fill"}])"));

  // The close and the next load's outcome in one command; the reload follows on its own.
  json closed = Ask(R"({"cmd":"ads","event":"closed","nextLoad":"noFill"})");
  // The answer already describes the state after the event, with no frame needed in between.
  EXPECT_EQ(closed["showing"], nullptr);
  Ask(R"({"cmd":"step","frames":5})");
  json reloaded = Ask(R"({"cmd":"ads"})");
  // The second entry is the reload that followed the close, and its outcome shows that nextLoad
  // was applied to it.
  ASSERT_EQ(reloaded["loads"].size(), 2u);
  EXPECT_EQ(reloaded["loads"][1]["outcome"], "noFill");
}

TEST_F(AdsDriverCommandTest, ConsentAndRequestAnswersReachTheNextConsentStep) {
  // The answer is chosen before the object exists, since its consent request goes out on
  // activation.
  EXPECT_EQ(Ask(R"({"cmd":"ads","consent":"formError"})")["ok"], true);
  AddInterstitialAd();
  Ask(R"({"cmd":"step","frames":5})");
  EXPECT_EQ(Ask(R"({"cmd":"ads"})")["loads"], json::array());

  EXPECT_EQ(Ask(R"({"cmd":"ads","canRequestAds":false})")["ok"], true);
  EXPECT_FALSE(ads->CanRequestAds());
  // ShowBanner with no ad held would normally start a load; the list stays empty because requests
  // are now barred.
  Ask(R"({"cmd":"send","path":"Interstitial Ad","message":"ShowBanner"})");
  EXPECT_EQ(Ask(R"({"cmd":"ads"})")["loads"], json::array());
}

TEST_F(AdsDriverCommandTest, BadValuesAreRefusedAndChangeNothing) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Several rows pair a valid canRequestAds of false with a bad second field. For nextLoad 3 the
  // command is refused and CanRequestAds() must still be true, so the fields are all checked
  // before one of them is applied.
  const Case cases[] = {
      {R"({"cmd":"ads","canRequestAds":"no"})", "field 'canRequestAds' must be true or false"},
      {R"({"cmd":"ads","canRequestAds":false,"consent":"maybe"})",
       R"(field 'consent' must be "granted", "updateError" or "formError", not 'maybe')"},
      {R"({"cmd":"ads","canRequestAds":false,"nextLoad":3})",
       R"(field 'nextLoad' must be "fill", "fail" or "noFill", not 3)"},
      {R"({"cmd":"ads","canRequestAds":false,"event":"skipped"})",
       R"(field 'event' must be "reward", "closed" or "failed", not 'skipped')"},
      {R"({"cmd":"ads","canRequestAds":false,"event":"closed"})", "no ad is showing"},
      {R"({"cmd":"ads","backend":"network"})",
       R"(field 'backend' must be "headless" or "house", not 'network')"},
      {R"({"cmd":"ads","format":"rewarded"})", "ads has no field 'format'"},
  };
  for (const Case& c : cases) {
    json answer = Ask(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
    EXPECT_TRUE(ads->CanRequestAds()) << c.line;
    // The same address means that a refused backend name did not replace the service.
    EXPECT_EQ(&AdService::Get(), ads) << c.line;
  }

  // An interstitial up: a reward is refused, and the ad stays up.
  AddInterstitialAd();
  Ask(R"({"cmd":"step","frames":5})");
  Ask(R"({"cmd":"send","path":"Interstitial Ad","message":"ShowBanner"})");
  json reward = Ask(R"({"cmd":"ads","event":"reward"})");
  EXPECT_EQ(reward["error"], "an interstitial has no reward");
  EXPECT_EQ(Ask(R"({"cmd":"ads"})")["showing"], "interstitial");
}

TEST_F(AdsDriverCommandTest, TheHouseBackendPutsTheGamesOwnAdOnScreen) {
  // Changing the backend installs a new service, so from here the test goes through the driver and
  // AdService::Get() and no longer uses the fixture's pointer.
  json fresh = Ask(R"({"cmd":"ads","backend":"house"})");
  EXPECT_EQ(fresh["loads"], json::array()) << "a fresh service";
  EXPECT_NE(dynamic_cast<HouseAdBackend*>(&AdService::Get().backend()), nullptr);
  AddInterstitialAd();
  Ask(R"({"cmd":"step","frames":5})");
  Ask(R"({"cmd":"send","path":"Interstitial Ad","message":"ShowBanner"})");
  // The ad's text can be found only after a frame has drawn it, as lastPass holds what was last
  // drawn.
  Ask(R"({"cmd":"step","frames":2})");
  bool titled = false;
  for (const GuiDraw& d : engine.gui().lastPass()) titled |= d.text == "Try the Dunes track";
  EXPECT_TRUE(titled);
  EXPECT_EQ(Ask(R"({"cmd":"ads","event":"closed"})")["showing"], nullptr);
  Ask(R"({"cmd":"step","frames":2})");
  // The house ad's overlay object must be gone once the close has been followed by frames.
  EXPECT_EQ(engine.Find("Overlay"), nullptr);
  // The service is reached through a static Get, so the headless backend is put back for whatever
  // runs next.
  Ask(R"({"cmd":"ads","backend":"headless"})");
}

}  // namespace
}  // namespace cw
