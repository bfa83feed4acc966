#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

// A race on Track1 in a 1280 x 800 window, as a player sees it: the rival's level over its car,
// a drift figure on the HUD, and the pause and settings menus with nothing drawn over them.

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::HaveDisplay;
using cw::test_support::ShareOf;
using cw::test_support::TempFolder;

// The rival's level is written in copper; the drift figures in pure green.
bool Copper(cw::Color c) {
  return c.r > 0.8f && c.g > 0.45f && c.g < 0.65f && c.b < 0.35f;
}
bool DriftGreen(cw::Color c) {
  return c.g > 0.8f && c.r < 0.25f && c.b < 0.25f;
}

TEST(RaceScreensWindowDrive, TheRivalsLevelShowsAndNothingIsDrawnOverThePauseMenus) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  fs::path shots = fs::current_path() / "race-screens-screenshots";
  fs::create_directories(shots);
  const fs::path rank = shots / "rival-rank.png", drift = shots / "drift-figure.png",
                 pause = shots / "pause.png", settings = shots / "pause-settings.png";
  auto shot = [](const fs::path& file) {
    return R"({"cmd":"screenshot","file":")" + file.string() + R"("})";
  };
  TempFolder data{"cw-race-screens-window"};
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Tilda"})",
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})",
      R"({"cmd":"static.set","name":"CarActivator.EnemyIndex","value":1})",
      R"({"cmd":"static.set","name":"GetRank.EnemyRank","value":7})",
      R"({"cmd":"load","scene":"Track1"})",
      R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":15})",
      // The rival pulls ahead of the standing player car, its level over it.
      R"({"cmd":"advance","seconds":2.5})", shot(rank),
      // A drift figure of 100 (a score of 6000 on a frame of 1/60 s), up for 1.5 s.
      R"({"cmd":"call","path":"PlayerCars/SpeedBolt/RL","component":"AddScore",)"
      R"("method":"AddDriftScore","arg":6000})",
      R"({"cmd":"step","frames":10})", shot(drift), R"({"cmd":"key","name":"Escape","down":true})",
      R"({"cmd":"step","frames":2})", R"({"cmd":"key","name":"Escape","down":false})",
      R"({"cmd":"step","frames":2})", shot(pause),
      R"({"cmd":"click","path":"Canvas/Pause/SettingsButton"})", R"({"cmd":"step","frames":3})",
      R"({"cmd":"active","path":"Canvas/Pause/Settings"})", shot(settings),
      R"({"cmd":"get","path":"Canvas/DriftPoints","component":"FloatingText","field":"TotalPoints"})",
      R"({"cmd":"quit"})"};
  auto run = Drive(script, data.path(), "--width 1280 --height 800");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(nlohmann::json::parse(run.answers[i])["ok"], true) << script[i] << run.answers[i];
  EXPECT_EQ(nlohmann::json::parse(run.answers[19])["self"], true) << "the settings are open";
  // Paused before it went: the figure has not counted yet.
  EXPECT_EQ(nlohmann::json::parse(run.answers[21])["value"], 0);

  // "Lvl 7" stands in the band above the road ahead, where nothing else is copper.
  EXPECT_GT(ShareOf(rank, 400, 150, 880, 330, Copper), 0.002) << rank;
  // The figure is drawn on the HUD while racing...
  EXPECT_GT(ShareOf(drift, 490, 180, 790, 300, DriftGreen), 0.01) << drift;
  // ...and beneath the pause menu and its settings, which cover the same place.
  EXPECT_EQ(ShareOf(pause, 340, 130, 940, 670, DriftGreen), 0.0) << pause;
  EXPECT_EQ(ShareOf(settings, 340, 130, 940, 670, DriftGreen), 0.0) << settings;
}

}  // namespace
