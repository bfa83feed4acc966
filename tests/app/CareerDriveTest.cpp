#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// From launch into the career and through its first mission, by clicks only, in the real
// program: the splash, the name a fresh installation asks for, the main menu's Career entry, the
// loading screen, the career screen (whose first mission has chosen itself), its race control, the
// track driven by the autopilot to the finish screen; the result and the ladder's counter are what
// the finish stored.
TEST(CareerDrive, TheFirstMissionIsRacedFromTheCareerScreenToTheFinish) {
  cw::test_support::TempFolder folder{"cw-career-drive"};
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
           R"({"cmd":"click","path":"Canvas/Entries/Career"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"Career","timeout":5})",
           R"({"cmd":"advance","seconds":1})",
           R"({"cmd":"active","path":"Canvas/Missions/Season1/Mission1/Lock"})",
           R"({"cmd":"click","path":"Canvas/Missions/Season1/Mission0"})",
           R"({"cmd":"static.get","name":"GameManager.EnemyName"})",
           R"({"cmd":"static.get","name":"LoadLevel.LevelName"})",
           R"({"cmd":"click","path":"Canvas/Reward/Race"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"Track1","timeout":5})",
           R"({"cmd":"static.get","name":"GameManager.GameType"})",
           // The first race's instructions, closed with their button.
           R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})",
           R"({"cmd":"click","path":"Canvas/Instructions/Close"})",
           R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":240})",
           R"({"cmd":"pref.get","key":"WinStatus","kind":"string"})",
           R"({"cmd":"pref.get","key":"Mission","kind":"int"})",
           R"({"cmd":"pref.get","key":"Rusty Pell","kind":"string"})",
       }});
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 7 --autopilot");
  // Where the answers after the name entry and after the race start begin.
  const std::size_t n = 4, r = n + 2;
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    json answer = json::parse(run.answers[i], nullptr, false);
    EXPECT_EQ(answer["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  EXPECT_EQ(json::parse(run.answers[n + 8])["self"], true) << "the second mission is locked";
  EXPECT_EQ(json::parse(run.answers[n + 10])["value"], "Rusty Pell");
  EXPECT_EQ(json::parse(run.answers[n + 11])["value"], "Track1");
  EXPECT_EQ(json::parse(run.answers[n + 15])["value"], "Mission");
  const std::string result = json::parse(run.answers[r + 17])["value"];
  const int counter = json::parse(run.answers[r + 18])["value"];
  const std::string record = json::parse(run.answers[r + 19])["value"];
  // A win opens the second mission and records the rival as beaten; a loss leaves both.
  if (result == "Win") {
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(record, "Win");
  } else {
    EXPECT_EQ(result, "Failed");
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(record, "");
  }
}

}  // namespace
