#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/PngReader.h"
#include "support/RaceSession.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;
using json = nlohmann::json;

using cw::test_support::HaveDisplay;

std::string Shot(const fs::path& file) {
  return R"({"cmd":"screenshot","file":")" + file.string() + R"("})";
}

// Pixels of the picture's upper half (the road ahead) that pass a test.
template <class Test>
int Count(const fs::path& png, Test test) {
  std::string why;
  auto image = cw::testpng::DecodeFile(png, &why);
  if (!image) {
    ADD_FAILURE() << png << ": " << why;
    return 0;
  }
  int hits = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 1280; ++x) hits += test(image->At(x, y)) ? 1 : 0;
  return hits;
}

bool LitRed(cw::Color c) {
  return c.r > 0.78f && c.g < 0.35f && c.b < 0.35f;
}
bool LitBlue(cw::Color c) {
  return c.b > 0.78f && c.r < 0.4f && c.g < 0.55f;
}

void ExpectAllOk(const DriveRun& run) {
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& answer : run.answers)
    EXPECT_EQ(json::parse(answer)["ok"], true) << answer;
}

// The roadblock's two cars put across the road `ahead` metres in front of the player's car
// on the night track's grid: "set" commands, from a headless look at the grid.
std::vector<std::string> RoadblockAhead(const fs::path& data, float ahead) {
  DriveRun run = Drive(
      {R"({"cmd":"load","scene":"NewLevel"})",
       R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"Transform","field":"position"})",
       R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"Transform","field":"rotation"})"},
      data, "--headless --seed 7");
  ExpectAllOk(run);
  if (run.answers.size() != 3) return {};
  json at = json::parse(run.answers[1])["value"];
  json turn = json::parse(run.answers[2])["value"];
  float x = turn[0], y = turn[1], z = turn[2], w = turn[3];
  // The car's forward and right, (0, 0, 1) and (1, 0, 0) turned by its rotation.
  float fx = 2.0f * (x * z + w * y), fz = 1.0f - 2.0f * (x * x + y * y);
  float rx = 1.0f - 2.0f * (y * y + z * z), rz = 2.0f * (x * z - w * y);
  std::vector<std::string> commands;
  const struct {
    const char* car;
    float along, across;
  } cars[] = {{"CarA", ahead, 2.5f}, {"CarB", ahead + 4.0f, -2.5f}};
  for (const auto& c : cars) {
    json position = {at[0].get<float>() + fx * c.along + rx * c.across, 0.2f,
                     at[2].get<float>() + fz * c.along + rz * c.across};
    std::string path = std::string("CopManager/Lap1RoadBlock/") + c.car;
    commands.push_back(R"({"cmd":"set","path":")" + path +
                       R"(","component":"Transform","field":"position","value":)" +
                       position.dump() + "}");
    commands.push_back(R"({"cmd":"set","path":")" + path +
                       R"(","component":"Transform","field":"rotation","value":)" + turn.dump() +
                       "}");
  }
  return commands;
}

// The night track in cop mode: the first lap's roadblock stands across the road ahead of the
// player's car, its light bars flashing red and blue in turn. Two pictures a flash apart go
// into the build folder.
TEST(CopChaseWindowDrive, AtNightThePoliceLightBarsFlashRedAndBlueAhead) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-cop-window"};
  std::vector<std::string> roadblock = RoadblockAhead(data.path(), 11.0f);
  ASSERT_EQ(roadblock.size(), 4u);
  fs::path first = fs::current_path() / "cop-chase-night-1.png";
  fs::path second = fs::current_path() / "cop-chase-night-2.png";
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"static.set","name":"GameManager.isCop","value":true})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Multiplayer"})",
      R"({"cmd":"load","scene":"NewLevel"})"};
  script.insert(script.end(), roadblock.begin(), roadblock.end());
  script.insert(script.end(),
                {R"({"cmd":"timescale","value":10})",
                 R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":30})",
                 R"({"cmd":"until","path":"Canvas/Countdown/Go","active":false,"timeout":5})",
                 R"({"cmd":"timescale","value":1})", R"({"cmd":"step","frames":20})", Shot(first),
                 R"({"cmd":"step","frames":12})", Shot(second)});
  DriveRun run = Drive(script, data.path(), "--seed 7");
  ExpectAllOk(run);
  int red1 = Count(first, LitRed), blue1 = Count(first, LitBlue);
  int red2 = Count(second, LitRed), blue2 = Count(second, LitBlue);
  // The bars change colour between the two pictures, red and blue taking turns.
  EXPECT_GT(std::abs(red1 - red2), 300) << red1 << " then " << red2;
  EXPECT_GT(std::abs(blue1 - blue2), 300) << blue1 << " then " << blue2;
  EXPECT_LT((red1 - red2) * (blue1 - blue2), 0) << "red and blue take turns";
}

// The day track in cop mode, nine seconds after the start: the first lap's patrol has come up
// from behind the grid and rides level with the player's car, its white body filling the road
// to the car's right. The picture goes into the build folder.
TEST(CopChaseWindowDrive, ThePatrolFromBehindTheGridRidesAlongsideThePlayersCar) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-chase-window"};
  fs::path shot = fs::current_path() / "cop-chase-alongside.png";
  auto where = [](const char* path) {
    return R"({"cmd":"get","path":")" + std::string(path) +
           R"(","component":"Transform","field":"position"})";
  };
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"static.set","name":"GameManager.isCop","value":true})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})",
      R"({"cmd":"load","scene":"Track1"})",
      R"({"cmd":"timescale","value":10})",
      R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":30})",
      R"({"cmd":"until","path":"Canvas/Countdown/Go","active":false,"timeout":5})",
      R"({"cmd":"timescale","value":1})",
      R"({"cmd":"advance","seconds":9})",
      Shot(shot),
      where("PlayerCars/SpeedBolt"),
      where("CopManager/Lap1Patrol/CarA"),
      where("CopManager/Lap1Patrol/CarB")};
  DriveRun run = Drive(script, data.path(), "--autopilot --seed 7");
  ExpectAllOk(run);
  ASSERT_EQ(run.answers.size(), script.size());
  auto at = [&](std::size_t i) { return json::parse(run.answers[i])["value"]; };
  const std::size_t player = script.size() - 3;
  float nearest = std::min(cw::test_support::Apart(at(player), at(player + 1)),
                           cw::test_support::Apart(at(player), at(player + 2)));
  EXPECT_LT(nearest, 7.0f) << "no patrol beside the player";
  // The police livery's white, right of the player's car and above the pedal buttons.
  double white = cw::test_support::ShareOf(shot, 760, 340, 1280, 450, [](cw::Color c) {
    float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
    return lo > 0.8f && hi - lo < 0.12f;
  });
  EXPECT_GT(white, 0.03) << "the patrol is not in the picture beside the car";
}

// The free roam scene from the menu's entry: the arcade car driven a little with the keys.
TEST(CopChaseWindowDrive, TheArcadeCarDrivesInTheFreeRoamScene) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-free-roam-window"};
  fs::path shot = fs::current_path() / "free-roam.png";
  DriveRun run =
      Drive({R"({"cmd":"load","scene":"FreeRoam"})", R"({"cmd":"key","name":"Up","down":true})",
             R"({"cmd":"advance","seconds":2})", Shot(shot)},
            data.path(), "--seed 7");
  ExpectAllOk(run);
  std::string why;
  auto image = cw::testpng::DecodeFile(shot, &why);
  ASSERT_TRUE(image) << why;
  // The copper car low in the middle, the day sky at the top.
  int car = 0, sky = 0;
  for (int y = 380; y < 580; ++y)
    for (int x = 520; x < 800; ++x) {
      cw::Color c = image->At(x, y);
      car += c.r > 0.6f && c.g > 0.25f && c.g < 0.55f && c.b < 0.3f;
    }
  for (int x = 0; x < 1280; x += 4) {
    cw::Color c = image->At(x, 120);
    sky += c.b > 0.7f && c.b > c.r + 0.15f;
  }
  EXPECT_GT(car, 280 * 200 / 4) << "too little of the car in view";
  EXPECT_GT(sky, 150);
}

}  // namespace
