#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// From launch into the career and through its first two missions, by clicks only, in the real
// program: the splash, the name a fresh installation asks for, the main menu's Career entry, the
// loading screen, the career screen (whose first mission has chosen itself), its race control, the
// track driven by the autopilot to the finish screen, back to the menu and the career screen, and
// the second mission. The autopilot, nitro and all, beats the first rival and loses to the second.
TEST(CareerDrive, TheFirstMissionIsWonAndTheSecondLostFromTheCareerScreen) {
  cw::test_support::TempFolder folder{"cw-career-drive"};
  const std::vector<std::string> race = {
      R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":240})",
      R"({"cmd":"pref.get","key":"WinStatus","kind":"string"})",
      R"({"cmd":"pref.get","key":"Mission","kind":"int"})",
      R"({"cmd":"pref.get","key":"Money","kind":"int"})",
      R"({"cmd":"pref.get","key":"XP","kind":"int"})",
      R"({"cmd":"pref.get","key":"Rusty Pell","kind":"string"})",
      R"({"cmd":"pref.get","key":"Nell Sparks","kind":"string"})",
      R"({"cmd":"click","path":"Canvas/Finish/Menu"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":10})",
      R"({"cmd":"click","path":"Canvas/Entries/Career"})",
      R"({"cmd":"until","scene":"Career","timeout":5})",
      R"({"cmd":"advance","seconds":1})",
      R"({"cmd":"active","path":"Canvas/Missions/Season1/Mission1/Lock"})",
      R"({"cmd":"active","path":"Canvas/Missions/Season1/Mission2/Lock"})",
      R"({"cmd":"get","path":"Canvas/Map/Group1/Rival1","component":"BlinkGlow","field":"isAvailable"})",
  };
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
       },
       race,
       {
           R"({"cmd":"click","path":"Canvas/Missions/Season1/Mission1"})",
           R"({"cmd":"static.get","name":"LoadLevel.LevelName"})",
           R"({"cmd":"click","path":"Canvas/Reward/Race"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","scene":"NewLevel","timeout":5})",
       },
       race});
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 7 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  std::vector<json> a;
  for (std::size_t i = 0; i < script.size(); ++i) {
    a.push_back(json::parse(run.answers[i], nullptr, false));
    EXPECT_EQ(a[i]["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  // Where the answers after the name entry, after each race's start and after each finish begin.
  const std::size_t n = 4 + 4, first = n + 14, second = first + race.size() + 5;
  EXPECT_EQ(a[n + 4]["self"], true) << "the second mission is locked";
  EXPECT_EQ(a[n + 6]["value"], "Rusty Pell");
  EXPECT_EQ(a[n + 7]["value"], "Track1");
  EXPECT_EQ(a[n + 11]["value"], "Mission");
  struct Expected {
    std::size_t at;
    const char* result;
    int counter, money, xp;
  };
  // A win pays the first mission's 300 credits and 50 XP, records the rival as beaten and opens
  // the second mission, whose rival the map now lights; the loss after it changes none of that.
  for (const Expected& e :
       {Expected{first, "Win", 1, 300, 50}, Expected{second, "Failed", 1, 300, 50}}) {
    EXPECT_EQ(a[e.at + 1]["value"], e.result);
    EXPECT_EQ(a[e.at + 2]["value"], e.counter);
    EXPECT_EQ(a[e.at + 3]["value"], e.money);
    EXPECT_EQ(a[e.at + 4]["value"], e.xp);
    EXPECT_EQ(a[e.at + 5]["value"], "Win");
    EXPECT_EQ(a[e.at + 6]["present"], false) << "the second rival is not beaten";
    EXPECT_EQ(a[e.at + 12]["self"], false) << "the second mission is open";
    EXPECT_EQ(a[e.at + 13]["self"], true) << "the third mission is locked";
    EXPECT_EQ(a[e.at + 14]["value"], true) << "the second rival is the one to beat";
  }
  EXPECT_EQ(a[first + race.size() + 1]["value"], "NewLevel");
}

}  // namespace
