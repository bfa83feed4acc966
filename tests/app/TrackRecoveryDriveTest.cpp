#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RaceSession.h"
#include "support/TempFolder.h"

namespace {

using cw::test_support::Apart;
using cw::test_support::RaceSession;
using cw::test_support::TempFolder;
using json = nlohmann::json;

constexpr double kRaceBound = 150.0;  // seconds of game time; every race is done in half that

class TrackRecoveryDrive : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(race.ready) << race.error; }

  TempFolder data{std::string("cw-recovery-") + GetParam()};
  RaceSession race{data.path(), GetParam(), false};
};

// Driven as the computer drives, wide on the bends and off the centre line, the car keeps count
// of the ring all the way round: the warning never shows and the rival is never put back.
TEST_P(TrackRecoveryDrive, ACorrectlyDrivenRaceNeverShowsTheWrongWayWarning) {
  int samples = 0, warned = 0;
  double t = 0.0;
  for (; t < kRaceBound && !race.Finished(); t += 0.25) {
    race.Advance(0.25);
    ++samples;
    warned += race.Warned();
  }
  EXPECT_LT(t, kRaceBound) << "the race never finished";
  EXPECT_GT(samples, 100);
  EXPECT_EQ(warned, 0) << "of " << samples << " samples";
  EXPECT_EQ(race.ComputerResets(), 0);
}

// The reset button pressed every few seconds of a race: each press puts the car on the
// waypoint nearest where it was or on one beside that, facing the race.
TEST_P(TrackRecoveryDrive, ResetAtAnyMomentPutsTheCarWithinOneWaypointOfWhereItWas) {
  const std::vector<json> ring = race.Ring();
  ASSERT_GT(ring.size(), 50u);
  const int n = static_cast<int>(ring.size());
  auto nearest = [&](const json& p) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (Apart(ring[i], p) < Apart(ring[best], p)) best = i;
    return best;
  };
  int resets = 0;
  for (double t = 0.0; t < kRaceBound && !race.Finished(); t += 4.3) {
    race.Advance(4.3);
    if (race.Finished()) break;
    json before = race.Get(RaceSession::kPlayer, "Transform", "position");
    json click = race.Ask(std::string(R"({"cmd":"click","path":"Canvas/Controls/Reset"})"));
    ASSERT_EQ(click["ok"], true) << click.dump();
    json after = race.Get(RaceSession::kPlayer, "Transform", "position");
    ++resets;
    int target = nearest(after), from = nearest(before);
    EXPECT_LT(Apart(ring[target], after), 0.01f) << "reset " << resets << " put it off the ring";
    int apart = std::abs(target - from);
    EXPECT_LE(std::min(apart, n - apart), 1)
        << "reset " << resets << " from " << before.dump() << " (by waypoint " << from
        << ") to waypoint " << target;
    race.Ask(std::string(R"({"cmd":"step","frames":2})"));
    EXPECT_FALSE(race.Warned()) << "reset " << resets << " left the car facing the wrong way";
  }
  EXPECT_GE(resets, 8);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackRecoveryDrive,
                         ::testing::Values("Track1", "NewLevel", "Level", "Dunes"));

}  // namespace
