#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/KeepShot.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::TempFolder;

using cw::test_support::HaveDisplay;

// A race track, its interstitial asked for once the race is under way behind the car (the
// intro flight's view of the white start line would read as the creative's title): a player
// who has seen the instructions before, past the countdown's last figure.
std::vector<std::string> ShowAdScript(const fs::path& shot, bool house) {
  std::vector<std::string> script;
  if (house) script.push_back(R"({"cmd":"ads","backend":"house"})");
  script.insert(script.end(),
                {R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
                 R"({"cmd":"load","scene":"Track1"})",
                 R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":15})",
                 R"({"cmd":"until","path":"Canvas/Countdown/Go","active":false,"timeout":3})",
                 R"({"cmd":"send","path":"Interstitial Ad","message":"ShowBanner"})",
                 R"({"cmd":"step","frames":3})",
                 R"({"cmd":"screenshot","file":")" + shot.string() + R"("})", R"({"cmd":"ads"})"});
  return script;
}
using cw::test_support::ShareOf;

bool Cream(cw::Color c) {
  return c.r > 0.85f && c.g > 0.8f && c.b > 0.7f;
}
bool Sky(cw::Color c) {
  return c.b > 0.8f && c.b > c.r + 0.2f;
}

// A driven window keeps the headless backend, whose ad draws nothing; the `ads` command puts
// the house backend in place, and the game's own creative covers the track.
TEST(AdsWindowDrive, TheHouseCreativeCoversTheTrackOnlyWhenTheScriptAsksForIt) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-ads-window"};
  for (bool house : {false, true}) {
    SCOPED_TRACE(house ? "house" : "headless");
    fs::path shot = data / (house ? "house.png" : "headless.png");
    auto run = Drive(ShowAdScript(shot, house), data.path(), "--seed 5");
    ASSERT_EQ(run.exitCode, 0);
    for (const std::string& answer : run.answers)
      EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << answer;
    EXPECT_EQ(nlohmann::json::parse(run.answers.back())["showing"], "interstitial");
    // The title "Try the Dunes track" across the middle; the sky at the top.
    double title = ShareOf(shot, 400, 520, 880, 575, Cream);
    double sky = ShareOf(shot, 300, 100, 1000, 140, Sky);
    if (house) {
      EXPECT_GT(title, 0.08);
      EXPECT_LT(sky, 0.01);
    } else {
      EXPECT_LT(title, 0.01);
      EXPECT_GT(sky, 0.5);
    }
  }
}

bool Copper(cw::Color c) {
  return c.r > 0.7f && c.g > 0.35f && c.g < 0.6f && c.b < 0.4f;
}

// From the splash to the menu, its free-coins entry, the offer, and the video it plays: each
// step as a player's taps would go, with the house backend drawing the game's own video.
std::vector<std::string> RewardOfferScript(const fs::path& offer, const fs::path& countdown) {
  return cw::test_support::Join(
      {{
           R"({"cmd":"ads","backend":"house"})",
           R"({"cmd":"load","scene":"Splash"})",
           R"({"cmd":"advance","seconds":1.1})",
           R"({"cmd":"click","path":"Canvas/Continue"})",
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       },
       // A fresh installation asks for a racing name first.
       cw::test_support::EnterRacingName("Nova 9"),
       {R"({"cmd":"step","frames":5})", R"({"cmd":"click","path":"Canvas/Entries/FreeCoins"})",
        R"({"cmd":"step","frames":2})",
        R"({"cmd":"screenshot","file":")" + offer.string() + R"("})",
        R"({"cmd":"click","path":"Canvas/VideoPopUp/Watch"})", R"({"cmd":"step","frames":90})",
        R"({"cmd":"screenshot","file":")" + countdown.string() + R"("})", R"({"cmd":"ads"})"}});
}

TEST(AdsWindowDrive, TheFreeCoinsOfferOpensFromTheMenuAndItsVideoCountsDown) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-reward-window"};
  fs::path offer = data / "reward-offer.png";
  fs::path countdown = data / "reward-countdown.png";
  auto run = Drive(RewardOfferScript(offer, countdown), data.path(), "--seed 5");
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& answer : run.answers)
    EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << answer;
  EXPECT_EQ(nlohmann::json::parse(run.answers.back())["showing"], "rewarded");
  cw::test_support::KeepShot(offer);
  cw::test_support::KeepShot(countdown);
  // The offer: its copper "Watch video" button in the card; no countdown in the top corner.
  EXPECT_GT(ShareOf(offer, 400, 530, 620, 590, Copper), 0.5);
  EXPECT_LT(ShareOf(offer, 1080, 45, 1245, 80, Cream), 0.01);
  // The video: "Reward in 4" in cream at the top right, over the whole menu.
  EXPECT_GT(ShareOf(countdown, 1080, 45, 1245, 80, Cream), 0.05);
  EXPECT_LT(ShareOf(countdown, 400, 530, 620, 590, Copper), 0.01);
}

}  // namespace
