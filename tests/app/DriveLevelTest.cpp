#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/PngReader.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;
using nlohmann::json;

const char* kWhere =
    R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"Transform","field":"position"})";

// The race start comes first: the intro flight, the control instructions of a first race
// (closed with their button) and the countdown, until the intro camera has gone.
const std::vector<std::string> kRaceStart = {
    R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})",
    R"({"cmd":"click","path":"Canvas/Instructions/Close"})",
    R"({"cmd":"until","path":"IntroRig/IntroCamera","active":false,"timeout":10})",
};

std::vector<std::string> Script(const fs::path& shot) {
  std::vector<std::string> script = kRaceStart;
  std::vector<std::string> drive = {
      R"({"cmd":"advance","seconds":2})",
      kWhere,
      // The keyboard: throttle for three seconds.
      R"({"cmd":"key","name":"Up","down":true})",
      R"({"cmd":"advance","seconds":3})",
      R"({"cmd":"key","name":"Up","down":false})",
      kWhere,
      // A controller's stick and trigger arrive as the same axes.
      R"({"cmd":"axis","name":"Vertical","value":1})",
      R"({"cmd":"axis","name":"Horizontal","value":0.3})",
      R"({"cmd":"advance","seconds":2})",
      R"({"cmd":"axis","name":"Vertical","value":null})",
      R"({"cmd":"axis","name":"Horizontal","value":null})",
      kWhere,
      R"({"cmd":"screenshot","file":")" + shot.string() + R"("})",
  };
  script.insert(script.end(), drive.begin(), drive.end());
  return script;
}

// Where the answers of the driving part begin.
const std::size_t kDrive = kRaceStart.size();

float Distance(const json& a, const json& b) {
  float dx = a["value"][0].get<float>() - b["value"][0].get<float>();
  float dz = a["value"][2].get<float>() - b["value"][2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

void ExpectDriven(const DriveRun& run, const char* mode) {
  ASSERT_EQ(run.exitCode, 0) << mode;
  ASSERT_EQ(run.answers.size(), kDrive + 13u) << mode;
  for (std::size_t i = 0; i < kDrive; ++i)
    EXPECT_TRUE(json::parse(run.answers[i])["ok"].get<bool>()) << mode << ": " << run.answers[i];
  json start = json::parse(run.answers[kDrive + 1]);
  json afterKeys = json::parse(run.answers[kDrive + 5]);
  json afterStick = json::parse(run.answers[kDrive + 11]);
  EXPECT_GT(Distance(start, afterKeys), 5.0f) << mode << ": the keyboard drove nowhere";
  EXPECT_GT(Distance(afterKeys, afterStick), 5.0f) << mode << ": the axes drove nowhere";
}

TEST(DriveLevel, APlayerDrivesTheTestTrackWithKeysAndAxes) {
  TempFolder headless{"cw-level-headless"};
  DriveRun unseen =
      Drive(Script(headless / "shot.png"), headless.path(), "--headless --seed 5 --scene Level");
  ExpectDriven(unseen, "headless");

  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the window half needs xvfb-run";
  TempFolder windowed{"cw-level-window"};
  DriveRun shown = Drive(Script(windowed / "shot.png"), windowed.path(), "--seed 5 --scene Level");
  ExpectDriven(shown, "window");
  // The same inputs drive the car to the same place with or without the window.
  for (std::size_t i : {1u, 5u, 11u})
    EXPECT_EQ(shown.answers[kDrive + i], unseen.answers[kDrive + i]);

  // The chase view puts the player's copper car low in the middle of the picture.
  std::string why;
  auto image = cw::testpng::DecodeFile(windowed / "shot.png", &why);
  ASSERT_TRUE(image) << why;
  int car = 0, all = 0;
  for (int y = 380; y < 600; ++y) {
    for (int x = 440; x < 840; ++x, ++all) {
      cw::Color c = image->At(x, y);
      if (c.r > 0.45f && c.g > 0.2f && c.g < 0.6f && c.b < 0.3f) ++car;
    }
  }
  EXPECT_GT(car, all / 20) << "too little of the car in view";
}

}  // namespace
