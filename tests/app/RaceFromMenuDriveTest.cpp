#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// From launch to a race and back, by clicks and keys only, through the real program: logo,
// splash, the name a fresh installation asks for, the main menu's track button, the loading screen,
// the track (paused once with Escape, then driven by the autopilot to the finish), the finish
// screen's way to the menu.
TEST(RaceFromMenuDrive, ATrackButtonStartsARaceThatEndsOnTheFinishScreen) {
  cw::test_support::TempFolder folder{"cw-race-from-menu"};
  const std::vector<std::string> script = cw::test_support::Join(
      {{
           R"({"cmd":"until","scene":"Splash","timeout":6})",
           R"({"cmd":"advance","seconds":1.1})",
           R"({"cmd":"click","path":"Canvas/Continue"})",
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       },
       // A fresh installation asks for a racing name first.
       cw::test_support::EnterRacingName("Nova 9"),
       {
           R"({"cmd":"click","path":"Canvas/Tracks/TestLoop"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"Level","timeout":5})",
           R"({"cmd":"static.get","name":"GameManager.GameType"})",
           R"({"cmd":"static.get","name":"GameManager.MissionPrize"})",
           // The first race's instructions, closed with their button; the pause button arrives
           // with the rest of the top bar during the countdown.
           R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})",
           R"({"cmd":"click","path":"Canvas/Instructions/Close"})",
           R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":10})",
           R"({"cmd":"key","name":"Escape","down":true})",
           R"({"cmd":"step","frames":2})",
           R"({"cmd":"active","path":"Canvas/Pause"})",
           R"({"cmd":"audio","path":"Main Camera"})",
           R"({"cmd":"key","name":"Escape","down":false})",
           R"({"cmd":"click","path":"Canvas/Pause/Resume"})",
           R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":150})",
           R"({"cmd":"pref.get","key":"WinStatus","kind":"string"})",
           R"({"cmd":"advance","seconds":1.3})",
           R"({"cmd":"get","path":"PlayerCars/SpeedBolt","component":"RaceCarController","field":"canControl"})",
           R"({"cmd":"click","path":"Canvas/Finish/Menu"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       }});
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 7 --autopilot");
  // Where the answers after the name entry and after the race start begin.
  const std::size_t n = 4, r = n + 3;
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    json answer = json::parse(run.answers[i], nullptr, false);
    EXPECT_EQ(answer["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  EXPECT_EQ(json::parse(run.answers[n + 7])["value"], "Multiplayer");
  EXPECT_GT(json::parse(run.answers[n + 8])["value"].get<int>(), 0);
  EXPECT_EQ(json::parse(run.answers[r + 11])["self"], true);
  EXPECT_EQ(json::parse(run.answers[r + 12])["globalPause"], true);
  std::string result = json::parse(run.answers[r + 16])["value"];
  EXPECT_TRUE(result == "Win" || result == "Failed") << result;
  EXPECT_EQ(json::parse(run.answers[r + 18])["value"], false);
}

}  // namespace
