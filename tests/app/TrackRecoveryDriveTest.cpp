#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveSession.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::DriveSession;
using cw::test_support::TempFolder;
using json = nlohmann::json;

constexpr const char* kPlayer = "PlayerCars/SpeedBolt";
constexpr double kRaceBound = 150.0;  // seconds of game time; every race is done in half that

float Apart(const json& a, const json& b) {
  float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

// A mission on one of the shipped track scenes, the player's car under the autopilot, asked
// one command at a time from the moment the countdown hands out control.
class TrackRecoveryDrive : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    for (const char* c :
         {R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
          R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})"})
      ASSERT_EQ(Ask(c)["ok"], true) << c;
    ASSERT_EQ(game.Ask(json{{"cmd", "load"}, {"scene", GetParam()}})["ok"], true);
    json go = game.Ask(json{{"cmd", "until"},
                            {"path", kPlayer},
                            {"component", "RaceCarController"},
                            {"field", "canControl"},
                            {"equals", true},
                            {"timeout", 40}});
    ASSERT_EQ(go["ok"], true) << go.dump();
    logFrom = Ask(R"({"cmd":"log"})")["next"].get<int>();
  }

  json Ask(const std::string& command) { return game.Ask(command); }
  json Get(const std::string& path, const char* component, const char* field) {
    return game
        .Ask(json{{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})
        .at("value");
  }
  bool Finished() { return Get("Canvas/TopBar/Lap", "Label", "text") == "Finished"; }
  bool Warned() { return Ask(R"({"cmd":"active","path":"Canvas/WrongWay"})")["hierarchy"]; }
  int RivalResets() {
    int resets = 0;
    const json log = game.Ask(json{{"cmd", "log"}, {"since", logFrom}});
    for (const json& line : log.at("lines"))
      resets += line.get<std::string>().find("AI_CarReset") != std::string::npos;
    return resets;
  }

  TempFolder data{std::string("cw-recovery-") + GetParam()};
  DriveSession game{data.path(), {"--headless", "--autopilot", "--seed", "7"}};
  int logFrom = 0;
};

// Driven as the computer drives, wide on the bends and off the centre line, the car keeps count
// of the ring all the way round: the warning never shows and the rival is never put back.
TEST_P(TrackRecoveryDrive, ACorrectlyDrivenRaceNeverShowsTheWrongWayWarning) {
  int samples = 0, warned = 0;
  double t = 0.0;
  for (; t < kRaceBound && !Finished(); t += 0.25) {
    Ask(R"({"cmd":"advance","seconds":0.25})");
    ++samples;
    warned += Warned();
  }
  EXPECT_LT(t, kRaceBound) << "the race never finished";
  EXPECT_GT(samples, 100);
  EXPECT_EQ(warned, 0) << "of " << samples << " samples";
  EXPECT_EQ(RivalResets(), 0);
}

// The reset button pressed every few seconds of a race: each press puts the car on the
// waypoint nearest where it was or on one beside that, facing the race.
TEST_P(TrackRecoveryDrive, ResetAtAnyMomentPutsTheCarWithinOneWaypointOfWhereItWas) {
  std::vector<json> ring;
  for (;;) {
    json at =
        game.Ask(json{{"cmd", "get"},
                      {"path", "Track/WayPoint Container/Waypoint " + std::to_string(ring.size())},
                      {"component", "Transform"},
                      {"field", "position"}});
    if (at["ok"] != true) break;
    ring.push_back(at["value"]);
  }
  ASSERT_GT(ring.size(), 50u);
  const int n = static_cast<int>(ring.size());
  auto nearest = [&](const json& p) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (Apart(ring[i], p) < Apart(ring[best], p)) best = i;
    return best;
  };
  int resets = 0;
  for (double t = 0.0; t < kRaceBound && !Finished(); t += 4.3) {
    Ask(R"({"cmd":"advance","seconds":4.3})");
    if (Finished()) break;
    json before = Get(kPlayer, "Transform", "position");
    json click = Ask(R"({"cmd":"click","path":"Canvas/Controls/Reset"})");
    ASSERT_EQ(click["ok"], true) << click.dump();
    json after = Get(kPlayer, "Transform", "position");
    ++resets;
    int target = nearest(after), from = nearest(before);
    EXPECT_LT(Apart(ring[target], after), 0.01f) << "reset " << resets << " put it off the ring";
    int apart = std::abs(target - from);
    EXPECT_LE(std::min(apart, n - apart), 1)
        << "reset " << resets << " from " << before.dump() << " (by waypoint " << from
        << ") to waypoint " << target;
    Ask(R"({"cmd":"step","frames":2})");
    EXPECT_FALSE(Warned()) << "reset " << resets << " left the car facing the wrong way";
  }
  EXPECT_GE(resets, 8);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackRecoveryDrive,
                         ::testing::Values("Track1", "NewLevel", "Level", "Dunes"));

}  // namespace
