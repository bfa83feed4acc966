#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/RaceSession.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Apart;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::EnterRacingName;
using cw::test_support::Join;
using cw::test_support::RaceSession;
using cw::test_support::TempFolder;
using json = nlohmann::json;

// Both police lists must stay in sorted order, because they are compared element by element with
// the sorted result of Paths.
const std::vector<std::string> kLapOnePolice = {
    "CopManager/Lap1Patrol/CarA", "CopManager/Lap1Patrol/CarB", "CopManager/Lap1RoadBlock/CarA",
    "CopManager/Lap1RoadBlock/CarB"};
const std::vector<std::string> kLapTwoPolice = {
    "CopManager/Lap2Patrol/CarA", "CopManager/Lap2Patrol/CarB", "CopManager/Lap2RoadBlock/CarA",
    "CopManager/Lap2RoadBlock/CarB"};

// A player who has seen the instructions, on the quick race screen of a fresh installation,
// turning the cop chase toggle `copClicks` times and choosing Copper Docks (the night track).
std::vector<std::string> ToTheDocks(int copClicks) {
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"load","scene":"NewMenu"})"};
  script = Join({script,
                 EnterRacingName("Rook"),
                 {R"({"cmd":"click","path":"Canvas/Entries/QuickRace"})",
                  R"({"cmd":"click","path":"Canvas/QuickRace/Main/TracksTab"})"}});
  for (int i = 0; i < copClicks; ++i) script.push_back(R"({"cmd":"tap","x":970,"y":726})");
  script.insert(
      script.end(),
      {R"({"cmd":"static.get","name":"GameManager.isCop"})", R"({"cmd":"tap","x":970,"y":330})",
       R"({"cmd":"static.get","name":"GameManager.MissionPrize"})",
       R"({"cmd":"static.get","name":"GameManager.XP"})",
       R"({"cmd":"click","path":"Canvas/QuickRace/Main/Tracks/RaceButton"})",
       R"({"cmd":"until","scene":"NewLevel","timeout":20})"});
  return script;
}

// Sorts the found paths so that a comparison does not depend on the order in which the program
// lists the objects. A missing "paths" key throws and fails the test.
std::vector<std::string> Paths(const json& answer) {
  std::vector<std::string> paths = answer.at("paths").get<std::vector<std::string>>();
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Reads the clips of the first audio source only, in the order reported and with repeats kept, so
// callers can count them.
std::vector<std::string> OneShots(const json& answer) {
  std::vector<std::string> clips;
  for (const json& shot : answer.at("sources").at(0).at("oneShots"))
    clips.push_back(shot.at("clip").get<std::string>());
  return clips;
}

// The ASSERT leaves only this helper, not the test that called it, so the race tests check the
// number of answers themselves before they index into them.
void ExpectAllOk(const DriveRun& run) {
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& answer : run.answers)
    EXPECT_EQ(json::parse(answer)["ok"], true) << answer;
}

TEST(CopChaseDrive, AChaseChosenInTheMenuSwapsItsPoliceAtLapTwoAndFinishesAndPaysAsAnyRace) {
  TempFolder data{"cw-cop-chase"};
  std::vector<std::string> script = ToTheDocks(1);
  const std::size_t race = script.size();
  script.insert(
      script.end(),
      {R"({"cmd":"find","tag":"Police"})",                 // race + 0
       R"({"cmd":"find","component":"msgToCopManager"})",  // + 1
       R"({"cmd":"until","path":"Canvas/TopBar/Lap","component":"Label","field":"text","equals":"2/2","timeout":200})",
       R"({"cmd":"step","frames":2})",
       R"({"cmd":"find","tag":"Police"})",                 // + 4
       R"({"cmd":"find","component":"msgToCopManager"})",  // + 5
       R"({"cmd":"audio","path":"CopManager"})",           // + 6
       R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":200})",
       R"({"cmd":"get","path":"Canvas/TopBar/Position","component":"Label","field":"text"})",  // +
                                                                                               // 8
       R"({"cmd":"pref.get","key":"Money","kind":"int"})",         // + 9
       R"({"cmd":"pref.get","key":"XP","kind":"int"})",            // + 10
       R"({"cmd":"pref.get","key":"WinStatus","kind":"string"})",  // + 11
       R"({"cmd":"audio","path":"CopManager"})"});                 // + 12
  DriveRun run = Drive(script, data.path(), "--headless --autopilot --seed 7");
  ExpectAllOk(run);
  ASSERT_EQ(run.answers.size(), script.size());
  auto answer = [&](std::size_t i) { return json::parse(run.answers[i]); };
  // Stops here when the toggle failed, since every later check assumes a chase.
  ASSERT_EQ(answer(race - 6)["value"], true) << "the toggle did not switch cop mode on";
  int prize = answer(race - 4)["value"];
  int xp = answer(race - 3)["value"];

  // Lap one: its police and both its zones, nothing of lap two.
  EXPECT_EQ(Paths(answer(race)), kLapOnePolice);
  EXPECT_EQ(Paths(answer(race + 1)),
            (std::vector<std::string>{"CopManager/Lap1Radio", "CopManager/Lap1Warning"}));
  // Lap two: the first lap's police gone, the second lap's out; the first lap's zones fired
  // as the car passed them and removed themselves.
  EXPECT_EQ(Paths(answer(race + 4)), kLapTwoPolice);
  EXPECT_EQ(Paths(answer(race + 5)),
            (std::vector<std::string>{"CopManager/Lap2Radio", "CopManager/Lap2Warning"}));
  // The radio: the load's chatter, the lap-one zones' chatter and roadblock request, and the
  // chatter of the change of lap.
  std::vector<std::string> lapOne = OneShots(answer(race + 6));
  // One clip from the load, two from the lap-one zones and one from the change of lap make four.
  EXPECT_EQ(lapOne.size(), 4u);
  EXPECT_EQ(std::count(lapOne.begin(), lapOne.end(), "audio/police-roadblock"), 1);
  // Lap two's zones: the low roadblock call and the second call.
  std::vector<std::string> lapTwo = OneShots(answer(race + 12));
  // Sorted because only the set of clips matters, not which zone was passed first. The four clips
  // of the earlier audio answer must not turn up again here.
  std::sort(lapTwo.begin(), lapTwo.end());
  EXPECT_EQ(lapTwo,
            (std::vector<std::string>{"audio/police-low-roadblock", "audio/police-second-call"}));

  // The finish pays as in any quick race: the prize and the experience on a win, nothing else.
  bool won = answer(race + 8)["value"] == "1";
  EXPECT_EQ(answer(race + 9)["value"], won ? prize : 0);
  EXPECT_EQ(answer(race + 10)["value"], won ? xp : 0);
  EXPECT_EQ(answer(race + 11)["value"], won ? "Win" : "Failed");
  // With a prize of zero the money check could not tell a win from a loss.
  EXPECT_GT(prize, 0);
}

TEST(CopChaseDrive, WithCopModeOffNoPoliceCarNorZoneComesOutAndNoRadioIsHeard) {
  TempFolder data{"cw-no-cops"};
  std::vector<std::string> script = ToTheDocks(2);  // on and off again
  const std::size_t race = script.size();
  script.insert(
      script.end(),
      {R"({"cmd":"advance","seconds":15})", R"({"cmd":"find","tag":"Police"})",
       R"({"cmd":"find","component":"CopCar"})", R"({"cmd":"find","component":"msgToCopManager"})",
       R"({"cmd":"find","component":"CopCar","includeInactive":true})",
       R"({"cmd":"audio","path":"CopManager"})"});
  DriveRun run = Drive(script, data.path(), "--headless --autopilot --seed 7");
  ExpectAllOk(run);
  ASSERT_EQ(run.answers.size(), script.size());
  auto answer = [&](std::size_t i) { return json::parse(run.answers[i]); };
  EXPECT_EQ(answer(race - 6)["value"], false);
  EXPECT_TRUE(Paths(answer(race + 1)).empty());
  EXPECT_TRUE(Paths(answer(race + 2)).empty());
  EXPECT_TRUE(Paths(answer(race + 3)).empty());
  // Four cars for each of two laps, all inactive. Finding them also proves that the CopCar query
  // works, so the empty answer at race + 2 means no car is out rather than a wrong component name.
  EXPECT_EQ(Paths(answer(race + 4)).size(), 8u) << "the track still carries its cop manager";
  EXPECT_TRUE(OneShots(answer(race + 5)).empty());
}

// A police car shoved into the rival on the grid: the touch is reported to the rival's root,
// where nothing in the game answers it.
TEST(CopChaseDrive, APoliceCarTouchingTheRivalReportsIt) {
  TempFolder data{"cw-cop-contact"};
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"static.set","name":"GameManager.isCop","value":true})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Multiplayer"})",
      R"({"cmd":"load","scene":"Track1"})",
      R"({"cmd":"step","frames":5})",
      R"({"cmd":"get","path":"RivalCars/SpeedBolt","component":"Transform","field":"position"})",
      R"({"cmd":"log"})"};
  DriveRun first = Drive(script, data.path(), "--headless --seed 7");
  ExpectAllOk(first);
  json rival = json::parse(first.answers[5])["value"];
  json shoved = {rival[0].get<float>(), rival[1].get<float>() + 0.3f, rival[2].get<float>() + 1.5f};
  script.pop_back();
  script.insert(
      script.end(),
      {R"({"cmd":"set","path":"CopManager/Lap1Patrol/CarA","component":"Transform","field":"position","value":)" +
           shoved.dump() + "}",
       R"({"cmd":"step","frames":10})", R"({"cmd":"log"})"});
  DriveRun run = Drive(script, data.path(), "--headless --seed 7");
  ExpectAllOk(run);
  int reports = 0;
  json log = json::parse(run.answers.back());
  for (const json& line : log["lines"])
    reports += line.get<std::string>() == "[error] SendMessage Collided has no receiver!";
  EXPECT_GE(reports, 1);
}

constexpr const char* kPatrol = "CopManager/Lap1Patrol/CarA";

// A mission in cop mode on each shipped track scene, from the countdown's end.
class CopChaseOnTrack : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(race.ready) << race.error; }

  TempFolder data{std::string("cw-chase-") + GetParam()};
  RaceSession race{data.path(), GetParam(), true};
};

// The first lap's patrol waits 20 m behind the player's grid slot; on a stronger engine and a
// higher top speed it is on the player's bumper before the first straight is over.
TEST_P(CopChaseOnTrack, APatrolStartingTwentyMetresBehindReachesThePlayersBumper) {
  float gap = Apart(race.Get(kPatrol, "Transform", "position"),
                    race.Get(RaceSession::kPlayer, "Transform", "position"));
  EXPECT_NEAR(gap, 20.0f, 1.5f);
  double t = 0.0;
  for (; t < 10.0 && gap > 6.0f; t += 0.25) {
    race.Advance(0.25);
    gap = Apart(race.Get(kPatrol, "Transform", "position"),
                race.Get(RaceSession::kPlayer, "Transform", "position"));
  }
  EXPECT_LE(gap, 6.0f) << "still " << gap << " m behind after " << t << " s";
}

// A chasing patrol left nose-first against the barrier half a lap on, at rest: it backs out,
// turns and is driving the race on the road again within 10 seconds.
TEST_P(CopChaseOnTrack, APatrolStuckAgainstTheBarrierIsBackOnTheRoadWithinTenSeconds) {
  race.Advance(1.0);
  const std::vector<json> ring = race.Ring();
  ASSERT_GT(ring.size(), 50u);
  const std::size_t n = ring.size(), k = n / 2;
  auto along = [&](std::size_t i) {
    const json &a = ring[i % n], &b = ring[(i + 1) % n];
    float dx = b[0].get<float>() - a[0].get<float>(), dz = b[2].get<float>() - a[2].get<float>();
    float length = std::sqrt(dx * dx + dz * dz);
    return std::pair{dx / length, dz / length};
  };
  auto [fx, fz] = along(k);
  // 5.5 m right of the middle, turned a right angle to face the barrier on that side.
  json wall = {ring[k][0].get<float>() + fz * 5.5f, 0.3f, ring[k][2].get<float>() - fx * 5.5f};
  float yaw = std::atan2(fx, fz) + 1.5707964f;
  ASSERT_EQ(race.Set(kPatrol, "Transform", "position", wall)["ok"], true);
  race.Set(kPatrol, "Transform", "rotation", {0.0f, std::sin(yaw / 2), 0.0f, std::cos(yaw / 2)});
  race.Set(kPatrol, "Rigidbody", "velocity", {0.0f, 0.0f, 0.0f});
  race.Set(kPatrol, "Rigidbody", "angularVelocity", {0.0f, 0.0f, 0.0f});
  race.Set(kPatrol, "AIDriver", "currentWaypoint", static_cast<int>(k + 1));
  bool back = false;
  double t = 0.0;
  for (; t < 10.0 && !back; t += 0.25) {
    race.Advance(0.25);
    json at = race.Get(kPatrol, "Transform", "position");
    json velocity = race.Get(kPatrol, "Rigidbody", "velocity");
    std::size_t near = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (Apart(ring[i], at) < Apart(ring[near], at)) near = i;
    auto [ax, az] = along(near);
    float onward = velocity[0].get<float>() * ax + velocity[2].get<float>() * az;
    back = Apart(ring[near], at) < 5.0f && onward > 5.0f;
  }
  EXPECT_TRUE(back) << "not back on the road driving on after " << t << " s";
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, CopChaseOnTrack,
                         ::testing::Values("Track1", "NewLevel", "Level", "Dunes"));

}  // namespace
