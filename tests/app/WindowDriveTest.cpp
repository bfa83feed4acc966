#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;

using cw::test_support::HaveDisplay;

std::vector<std::string> BootScript(const fs::path& shots) {
  auto shot = [&](const char* name) {
    return R"({"cmd":"screenshot","file":")" + (shots / name).string() + R"("})";
  };
  return {
      R"({"cmd":"advance","seconds":1.5})",
      shot("logo.png"),
      R"({"cmd":"until","scene":"Splash","timeout":6})",
      R"({"cmd":"advance","seconds":1.2})",
      shot("splash.png"),
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":5})",
      shot("menu.png"),
      // The spinner turns while a track loads (its first frame, which the load runs)...
      R"({"cmd":"static.set","name":"LoadLevel.LevelName","value":"Level"})",
      R"({"cmd":"load","scene":"Loading"})",
      shot("loading.png"),
      R"({"cmd":"get","path":"Loading","component":"LoadingEffect","field":"rotAngle"})",
      R"({"cmd":"until","scene":"Level","timeout":2})",
      // ...and a track that is not there gets a notice instead (and the player is taken back a
      // few seconds later).
      R"({"cmd":"static.set","name":"LoadLevel.LevelName","value":"NoSuchTrack"})",
      R"({"cmd":"load","scene":"Loading"})",
      R"({"cmd":"advance","seconds":0.5})",
      shot("load-failed.png"),
      R"({"cmd":"scene"})",
  };
}

// Copper, as the game's buttons and titles draw it.
bool Copper(cw::Color c) {
  // Grey and white fail however bright they are, since their red does not exceed their blue.
  return c.r > 0.3f && c.r > c.b + 0.15f;
}

TEST(WindowDrive, BootScenesShowOnScreenAndDecideAsHeadlessRunsDo) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder windowed{"cw-window"}, headless{"cw-headless"};
  DriveRun shown = Drive(BootScript(windowed.path()), windowed.path(), "--seed 11");
  DriveRun unseen = Drive(BootScript(headless.path()), headless.path(), "--headless --seed 11");
  ASSERT_EQ(shown.exitCode, 0);
  ASSERT_EQ(unseen.exitCode, 0);
  ASSERT_EQ(shown.answers.size(), unseen.answers.size());
  for (std::size_t i = 0; i < shown.answers.size(); ++i) {
    auto a = nlohmann::json::parse(shown.answers[i]);
    auto b = nlohmann::json::parse(unseen.answers[i]);
    if (BootScript(windowed.path())[i].find("screenshot") != std::string::npos) {
      EXPECT_EQ(a["ok"], true) << shown.answers[i];
      EXPECT_EQ(b["ok"], false);
    } else {
      EXPECT_EQ(a, b) << "answer " << i;
    }
  }
  EXPECT_EQ(nlohmann::json::parse(shown.answers.back())["value"], "Loading");

  // The logo's emblem, the splash's continue control, the menu's title, the loading spinner
  // and the heading of the notice that the track could not be loaded are copper; the splash's
  // top corner is the dark backdrop.
  struct Area {
    const char* file;
    int x0, y0, x1, y1;
    bool copper;
  };
  const Area areas[] = {
      {"logo.png", 560, 170, 720, 330, true},    {"splash.png", 480, 550, 800, 620, true},
      {"splash.png", 0, 0, 100, 100, false},     {"menu.png", 340, 340, 940, 410, true},
      {"loading.png", 592, 352, 688, 448, true}, {"load-failed.png", 440, 310, 840, 360, true}};
  for (const Area& a : areas) {
    double share =
        cw::test_support::ShareOf(windowed.path() / a.file, a.x0, a.y0, a.x1, a.y1, Copper);
    if (a.copper) {
      EXPECT_GT(share, 0.05) << a.file << " " << a.x0 << "," << a.y0;
    } else {
      EXPECT_LT(share, 0.01) << a.file << " " << a.x0 << "," << a.y0;
    }
  }
}

}  // namespace
