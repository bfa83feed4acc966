/*
 * Runs the game headless on a script of JSON commands, one answer to each, and judges the free
 * roam scene by those answers. The script walks from the menu to the scene, then gives one kind of
 * input at a time with a reading after it. The readings are found by their offset from the first
 * free roam command, so the script's order and the offsets in the checks have to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::EnterRacingName;
using cw::test_support::Join;
using cw::test_support::TempFolder;
using json = nlohmann::json;

const std::string kWhere =
    R"({"cmd":"get","path":"ArcadeCar","component":"Transform","field":"position"})";

// Distance in the x-z plane between two position answers. value[1] is left out, so a car that only
// drops or settles counts as not moved; offsets of 6 and 8 give 10.
float Apart(const json& a, const json& b) {
  float dx = a["value"][0].get<float>() - b["value"][0].get<float>();
  float dz = a["value"][2].get<float>() - b["value"][2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

// From the menu's one entry to the free roam scene, the arcade car driven on every input the
// race car takes: the keys, a controller's axes, the tilt and a touch in the throttle corner.
TEST(FreeRoamDrive, TheArcadeCarTakesKeysAxesTiltAndTouch) {
  TempFolder data{"cw-free-roam"};
  std::vector<std::string> script = Join({{R"({"cmd":"load","scene":"NewMenu"})"},
                                          EnterRacingName("Rook"),
                                          {R"({"cmd":"click","path":"Canvas/Entries/FreeRoam"})",
                                           R"({"cmd":"until","scene":"FreeRoam","timeout":20})"}});
  // Taken before the insert, so that answer(0) is the first kWhere however many commands
  // EnterRacingName gives.
  const std::size_t at = script.size();
  // Each input is let go before the next: the key goes up, the axis is set to null and the tilt
  // goes back to x 0, so that a reading shows the one input before it.
  script.insert(
      script.end(),
      {kWhere,  // at + 0
       R"({"cmd":"key","name":"Up","down":true})",
       R"({"cmd":"advance","seconds":2})",
       R"({"cmd":"key","name":"Up","down":false})",
       kWhere,  // + 4
       R"({"cmd":"axis","name":"Vertical","value":-1})",
       R"({"cmd":"advance","seconds":0.5})",
       R"({"cmd":"get","path":"ArcadeCar","component":"PlayerCar","field":"throttle"})",  // + 7
       R"({"cmd":"axis","name":"Vertical","value":null})",
       R"({"cmd":"tilt","x":0.3,"y":0,"z":-1})",
       R"({"cmd":"step","frames":2})",
       R"({"cmd":"get","path":"ArcadeCar","component":"PlayerCar","field":"horizontal"})",  // + 11
       R"({"cmd":"tilt","x":0,"y":0,"z":-1})",
       R"({"cmd":"pointer","x":1250,"y":780,"down":true})",
       R"({"cmd":"step","frames":2})",
       R"({"cmd":"get","path":"ArcadeCar","component":"PlayerCar","field":"throttle"})",  // + 15
       R"({"cmd":"advance","seconds":1})",
       R"({"cmd":"pointer","x":1250,"y":780,"down":false})",
       kWhere,  // + 18
       R"({"cmd":"get","path":"RcLand/vehicle_rcLand_wheel_frontLeft","component":"Transform","field":"rotation"})",
       R"({"cmd":"click","path":"Canvas/Back"})",
       R"({"cmd":"until","scene":"NewMenu","timeout":20})"});
  DriveRun run = Drive(script, data.path(), "--headless --seed 3");
  ASSERT_EQ(run.exitCode, 0);
  // An ASSERT, since the indexing below would run past the end of a shorter answer list.
  ASSERT_EQ(run.answers.size(), script.size());
  for (const std::string& answer : run.answers)
    EXPECT_EQ(json::parse(answer)["ok"], true) << answer;
  auto answer = [&](std::size_t i) { return json::parse(run.answers[at + i]); };
  EXPECT_GT(Apart(answer(0), answer(4)), 10.0f) << "the keys drove nowhere";
  EXPECT_FLOAT_EQ(answer(7)["value"].get<float>(), -1.0f);
  EXPECT_NEAR(answer(11)["value"].get<float>(), 0.6f, 1e-5f);  // twice the tilt
  EXPECT_FLOAT_EQ(answer(15)["value"].get<float>(), 1.0f);
  EXPECT_GT(Apart(answer(4), answer(18)), 3.0f) << "the touch drove nowhere";
  // The agent vehicle stands: its wheels have not turned.
  EXPECT_EQ(answer(19)["value"], json::parse("[0.0,0.0,0.0,1.0]"));
}

}  // namespace
