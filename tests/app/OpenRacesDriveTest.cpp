#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::LoopbackServer;
using nlohmann::json;

// Two races outside the ladder on a saved game that is two missions in, by clicks from the main
// menu in the real program: the quick-race carousel's race, then a versus race found through a
// probe of a server on this machine (its address from the saved settings). Both run as
// "Multiplayer" and leave the ladder's counter where it was, whatever their results.
std::vector<std::string> Script(const std::string& url) {
  const std::vector<std::string> raceToTheFinish = {
      R"({"cmd":"static.get","name":"GameManager.GameType"})",
      R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":240})",
      R"({"cmd":"pref.get","key":"Mission","kind":"int"})",
      R"({"cmd":"pref.get","key":"DragMission","kind":"int"})",
      R"({"cmd":"click","path":"Canvas/Finish/Menu"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":10})",
  };
  return cw::test_support::Join({
      {
          R"({"cmd":"until","scene":"Splash","timeout":6})",
          R"({"cmd":"advance","seconds":1.1})",
          R"({"cmd":"click","path":"Canvas/Continue"})",
          R"({"cmd":"until","scene":"NewMenu","timeout":5})",
      },
      cw::test_support::EnterRacingName("Nova 9"),
      {
          R"({"cmd":"pref.set","key":"Mission","kind":"int","value":2})",
          R"({"cmd":"pref.set","key":"DragMission","kind":"int","value":1})",
          R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
          R"({"cmd":"pref.set","key":"VersusProbeUrl","kind":"string","value":")" + url + R"("})",
          R"({"cmd":"click","path":"Canvas/Entries/QuickRace"})",
          R"({"cmd":"click","path":"Canvas/QuickRace/Main/Carousel/Race"})",
          R"({"cmd":"until","scene":"Loading","timeout":1})",
          R"({"cmd":"until","scene":"Track1","timeout":5})",
      },
      raceToTheFinish,
      {
          R"({"cmd":"click","path":"Canvas/Entries/Versus"})",
          R"({"cmd":"until","path":"Canvas/Versus/RaceButton","active":true,"timeout":40})",
          R"({"cmd":"click","path":"Canvas/Versus/RaceButton"})",
          R"({"cmd":"until","scene":"Loading","timeout":1})",
          R"({"cmd":"step","frames":30})",
      },
      raceToTheFinish,
  });
}

TEST(OpenRacesDrive, QuickAndVersusRacesRunAsMultiplayerAndLeaveTheLadder) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  ASSERT_GT(server.port(), 0);
  cw::test_support::TempFolder folder{"cw-open-races"};
  const std::vector<std::string> script = Script(server.url());
  auto run = cw::test_support::Drive(script, folder.path(), "--headless --seed 3 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(json::parse(run.answers[i])["ok"], true) << script[i] << " -> " << run.answers[i];
  }
  EXPECT_GE(server.accepted(), 1) << "the probe went to the stored address";
  // Each race's answers start at its GameType read.
  const std::size_t quick = 4 + 4 + 8, versus = quick + 6 + 5;
  for (std::size_t race : {quick, versus}) {
    EXPECT_EQ(json::parse(run.answers[race])["value"], "Multiplayer") << script[race];
    EXPECT_EQ(json::parse(run.answers[race + 2])["value"], 2) << "the mission counter";
    EXPECT_EQ(json::parse(run.answers[race + 3])["value"], 1) << "the drag counter";
  }
}

}  // namespace
