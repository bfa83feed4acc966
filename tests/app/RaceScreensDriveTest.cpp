#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

// What a player sees on a shipped track, asked through the driver of the real program: the
// rival's level over its car, GO! with control, the drift total, the pause card, the finish
// screen's place and the interstitials of play (never of a replay).

namespace {

using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::Join;
using cw::test_support::TempFolder;
using nlohmann::json;

const char* kTracks[] = {"Track1", "NewLevel", "Dunes", "Level"};

std::string Get(const std::string& path, const std::string& component, const std::string& field) {
  return R"({"cmd":"get","path":")" + path + R"(","component":")" + component + R"(","field":")" +
         field + R"("})";
}

// A mission against the rival in car 1 (Copperhead), the instructions seen before.
std::vector<std::string> MissionOn(const std::string& track) {
  return {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})",
      R"({"cmd":"static.set","name":"GameManager.EnemyName","value":"Razor"})",
      R"({"cmd":"static.set","name":"GameManager.MissionPrize","value":300})",
      R"({"cmd":"static.set","name":"CarActivator.EnemyIndex","value":1})",
      R"({"cmd":"static.set","name":"GetRank.EnemyRank","value":7})",
      R"({"cmd":"load","scene":")" + track + R"("})",
  };
}

json At(const DriveRun& run, std::size_t i) {
  return i < run.answers.size() ? json::parse(run.answers[i]) : json();
}

void ExpectAllOk(const DriveRun& run, const std::vector<std::string>& script) {
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(At(run, i)["ok"], true) << script[i] << " -> " << run.answers[i];
}

// ---- the start

TEST(RaceScreensDrive, TheRivalsLevelRidesOverItsCarAndGoComesWithControl) {
  for (const char* track : kTracks) {
    SCOPED_TRACE(track);
    TempFolder folder{std::string("cw-screens-start-") + track};
    std::vector<std::string> script = Join(
        {MissionOn(track),
         {Get("RivalCars/Copperhead/Rank", "TextMesh", "text"),
          R"({"cmd":"active","path":"RivalCars/Copperhead/Rank"})",
          R"({"cmd":"until","path":"Canvas/Countdown/1","active":true,"timeout":15})",
          Get("PlayerCars/SpeedBolt", "RaceCarController", "canControl"),
          R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":3})",
          Get("PlayerCars/SpeedBolt", "RaceCarController", "canControl"),
          Get("RivalCars/Copperhead", "RaceCarController", "canControl"),
          Get("Canvas/TopBar/Clock", "RaceTimer", "start"),
          R"({"cmd":"load","scene":")" + std::string(track) + R"("})",
          R"({"cmd":"until","path":"PlayerCars/SpeedBolt","component":"RaceCarController",)"
          R"("field":"canControl","equals":true,"timeout":15})",
          R"({"cmd":"active","path":"Canvas/Countdown/Go"})", R"({"cmd":"advance","seconds":1.1})",
          R"({"cmd":"active","path":"Canvas/Countdown/Go"})",
          Get("PlayerCars/SpeedBolt", "RaceCarController", "canControl")}});
    DriveRun run = Drive(script, folder.path(), "--headless --seed 5");
    ExpectAllOk(run, script);
    const std::size_t s = MissionOn(track).size();
    EXPECT_EQ(At(run, s)["value"], "Lvl 7");
    EXPECT_EQ(At(run, s + 1)["hierarchy"], true);
    EXPECT_EQ(At(run, s + 3)["value"], false) << "no control while figure 1 stands";
    // The frame GO! comes up is the frame both cars get control and the clock starts...
    EXPECT_EQ(At(run, s + 5)["value"], true);
    EXPECT_EQ(At(run, s + 6)["value"], true);
    EXPECT_EQ(At(run, s + 7)["value"], true);
    // ...and the frame control comes, GO! is up; it goes a second later, control stays.
    EXPECT_EQ(At(run, s + 10)["self"], true);
    EXPECT_EQ(At(run, s + 12)["self"], false);
    EXPECT_EQ(At(run, s + 13)["value"], true);
  }
}

// ---- the drift total

TEST(RaceScreensDrive, AHandbrakeTurnsFiguresAddUpToTheStoredCurrentPoints) {
  TempFolder folder{"cw-screens-drift"};
  const char* total = R"({"cmd":"pref.get","key":"CurrentPoints","kind":"int"})";
  std::vector<std::string> script = Join(
      {MissionOn("Track1"),
       {R"({"cmd":"until","path":"Canvas/Countdown/Go","active":true,"timeout":15})",
        R"({"cmd":"key","name":"Up","down":true})", R"({"cmd":"advance","seconds":4})",
        R"({"cmd":"key","name":"Space","down":true})", R"({"cmd":"key","name":"Left","down":true})",
        R"({"cmd":"advance","seconds":2})", R"({"cmd":"key","name":"Space","down":false})",
        R"({"cmd":"key","name":"Left","down":false})", R"({"cmd":"key","name":"Up","down":false})",
        Get("PlayerCars/SpeedBolt/RL", "DriftCounter", "CurrentDriftScore"),
        // The last figures go 1.5 s after the last skid.
        R"({"cmd":"advance","seconds":3})", total,
        Get("Canvas/DriftPoints", "FloatingText", "TotalPoints"),
        Get("Canvas/DriftPoints", "Label", "text")}});
  DriveRun run = Drive(script, folder.path(), "--headless --seed 5");
  ExpectAllOk(run, script);
  const std::size_t s = MissionOn("Track1").size() + 9;
  // A figure reaches 1 once a wheel has laid 60 skid marks (on frames of 1/60 s).
  ASSERT_GT(At(run, s)["value"].get<int>(), 60) << "the turn must skid for over a second";
  int stored = At(run, s + 2)["value"];
  EXPECT_GT(stored, 0);
  EXPECT_EQ(At(run, s + 3)["value"], stored);
  EXPECT_EQ(At(run, s + 4)["value"], std::to_string(stored));
}

// ---- the pause card and the help

TEST(RaceScreensDrive, ThePauseCardCarriesNoDebugLineAndTheHelpSaysEscapePauses) {
  for (const char* track : kTracks) {
    SCOPED_TRACE(track);
    TempFolder folder{std::string("cw-screens-pause-") + track};
    std::vector<std::string> script =
        Join({MissionOn(track),
              {R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":15})",
               R"({"cmd":"key","name":"Escape","down":true})", R"({"cmd":"step","frames":2})",
               R"({"cmd":"key","name":"Escape","down":false})",
               R"({"cmd":"active","path":"Canvas/Pause"})",
               R"({"cmd":"find","component":"DebugInfo","includeInactive":true})",
               R"({"cmd":"find","component":"Label","includeInactive":true})",
               Get("Canvas/Instructions/Keys", "Label", "text"),
               Get("Canvas/Instructions/KeysDo", "Label", "text"),
               Get("Canvas/Instructions/Touch", "Label", "text"),
               Get("Canvas/Instructions/TouchDo", "Label", "text"),
               Get("Canvas/TopBar/Pause", "Label", "text"),
               Get("Canvas/TopBar/Pause", "KeyBinding", "keys")}});
    DriveRun run = Drive(script, folder.path(), "--headless --seed 5");
    ExpectAllOk(run, script);
    const std::size_t s = MissionOn(track).size();
    EXPECT_EQ(At(run, s + 4)["self"], true);
    // The wheel's line lives only with the test track's driving controls, which a pause hides.
    const json found = At(run, s + 5);
    for (const json& path : found["paths"]) {
      EXPECT_EQ(std::string(track), "Level") << path;
      EXPECT_EQ(path.get<std::string>().rfind("Canvas/Controls/", 0), 0u) << path;
    }
    // No label of the pause menu reads the wheel's state.
    std::vector<std::string> labels = At(run, s + 6)["paths"];
    std::size_t pauseLabels = 0;
    for (const std::string& path : labels) {
      if (path.rfind("Canvas/Pause/", 0) != 0) continue;
      ++pauseLabels;
      EXPECT_EQ(path.find("WheelInfo"), std::string::npos) << path;
    }
    EXPECT_GT(pauseLabels, 0u);
    // Line by line, the help pairs Escape and the "II" button with the pause.
    auto lines = [&](std::size_t i) {
      std::vector<std::string> out;
      std::string text = At(run, i)["value"], line;
      for (char c : text + "\n") {
        if (c != '\n') {
          line += c;
          continue;
        }
        out.push_back(line);
        line.clear();
      }
      return out;
    };
    std::vector<std::string> keys = lines(s + 7), keysDo = lines(s + 8);
    std::vector<std::string> touch = lines(s + 9), touchDo = lines(s + 10);
    ASSERT_EQ(keys.size(), keysDo.size());
    ASSERT_EQ(touch.size(), touchDo.size());
    std::string pauseLabel = At(run, s + 11)["value"];
    EXPECT_EQ(pauseLabel, "II");
    bool escape = false, button = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keysDo[i].find("menu"), std::string::npos) << keys[i];
      if (keys[i] == "Escape") escape = keysDo[i] == "pause";
    }
    for (std::size_t i = 0; i < touch.size(); ++i) {
      EXPECT_NE(touch[i], "Menu");
      if (touch[i] == pauseLabel) button = touchDo[i] == "pause";
    }
    EXPECT_TRUE(escape);
    EXPECT_TRUE(button);
    EXPECT_EQ(At(run, s + 12)["value"][0], "Escape");
  }
}

// ---- the finish, and a replay of it

// The autopilot races Track1 to the end: the finish screen shows the place the position display
// read, and the race's interstitial is asked for. Replay plays the race again: neither its
// pause button nor its finish screen asks for another.
TEST(RaceScreensDrive, TheFinishShowsThePlaceAndAReplayAsksForNoInterstitial) {
  TempFolder folder{"cw-screens-finish"};
  const char* untilFinish = R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":300})";
  std::vector<std::string> script = Join(
      {MissionOn("Track1"),
       {untilFinish, Get("Canvas/TopBar/Position", "Label", "text"),
        Get("Canvas/Finish/PositionValue", "Label", "text"), R"({"cmd":"ads"})",
        R"({"cmd":"ads","event":"closed"})", R"({"cmd":"advance","seconds":2})",
        R"({"cmd":"click","path":"Canvas/Finish/Replay"})", R"({"cmd":"step","frames":3})",
        R"({"cmd":"ads"})", R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":15})",
        R"({"cmd":"click","path":"Canvas/TopBar/Pause"})", R"({"cmd":"step","frames":3})",
        R"({"cmd":"active","path":"Canvas/Pause"})", R"({"cmd":"ads"})",
        R"({"cmd":"click","path":"Canvas/Pause/Resume"})", untilFinish,
        Get("Canvas/Finish/PositionValue", "Label", "text"), R"({"cmd":"advance","seconds":2})",
        R"({"cmd":"ads"})"}});
  DriveRun run = Drive(script, folder.path(), "--headless --seed 11 --autopilot --scene Logo");
  ExpectAllOk(run, script);
  const std::size_t s = MissionOn("Track1").size();
  std::string place = At(run, s + 1)["value"];
  ASSERT_TRUE(place == "1" || place == "2") << place;
  EXPECT_EQ(At(run, s + 2)["value"], place == "1" ? "1st" : "2nd");
  EXPECT_EQ(At(run, s + 3)["showing"], "interstitial");
  // What the replay's own start loaded ahead is all it ever loads: no request of its own.
  json replayStart = At(run, s + 8);
  EXPECT_TRUE(replayStart["showing"].is_null());
  EXPECT_EQ(At(run, s + 12)["self"], true) << "the replay's pause opens the menu";
  EXPECT_EQ(At(run, s + 13)["loads"], replayStart["loads"]);
  EXPECT_TRUE(At(run, s + 13)["showing"].is_null());
  EXPECT_EQ(At(run, s + 16)["value"], place == "1" ? "1st" : "2nd");
  EXPECT_EQ(At(run, s + 18)["loads"], replayStart["loads"]);
  EXPECT_TRUE(At(run, s + 18)["showing"].is_null());
}

}  // namespace
