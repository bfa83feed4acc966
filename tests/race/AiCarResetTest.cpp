#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "race/AiCarReset.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The fixture "Ring" (see CarResetAndWrongWayTest); here the rival is the car under test.
class AiCarResetTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Ring", &error)) << error;
    rival = engine.FindPath("Rival");
    recovery = rival->GetComponent<AiCarReset>();
    since = Log::NextLineNumber();
  }

  GameObject* Waypoint(const char* path) {
    return engine.FindPath(std::string("WayPoint Container/") + path);
  }
  void Put(Vector3 position, float yaw = 0.0f) {
    rival->transform().SetPosition(position);
    rival->transform().SetRotation(math::Euler({0.0f, yaw, 0.0f}));
  }
  std::size_t Resets() const { return Log::Count("AI_CarReset", since); }
  // Runs frames until `seconds` into the scene, the car held where it is put each frame.
  void HoldUntil(double seconds, Vector3 position, float yaw = 0.0f) {
    while (engine.time() < seconds - 1e-9) {
      Put(position, yaw);
      engine.Frame();
    }
  }

  SceneLoader loader{{CW_TEST_FIXTURES "/race"}};
  Engine engine;
  GameObject* rival = nullptr;
  AiCarReset* recovery = nullptr;
  std::size_t since = 0;
};

TEST_F(AiCarResetTest, ACarPushedOffTheRoadAndHeldStillGoesBackOnTheWaypointBehindIt) {
  for (const char* name : {"W0", "W1"}) {
    Put(Waypoint(name)->transform().position());
    engine.Frame();
  }
  ASSERT_EQ(recovery->currentWaypoint, 2);
  Vector3 ditch = {15.0f, 0.5f, 12.0f};
  // The first stuck check begins 10 s into the scene and looks 3 s later.
  HoldUntil(12.9, ditch);
  EXPECT_EQ(Resets(), 0u);
  Put(ditch);
  engine.RunFor(0.2);
  EXPECT_EQ(Resets(), 1u);
  EXPECT_EQ(rival->transform().position(), Waypoint("W1")->transform().position());
  // The next check starts from there: still standing, it is put back again 3 s later.
  engine.RunFor(2.8);
  EXPECT_EQ(Resets(), 1u);
  engine.RunFor(0.4);
  EXPECT_EQ(Resets(), 2u);
}

struct CellCase {
  Vector3 before, after;  // where the car stands before and after 11 s into the scene
  bool stuck;
};

class Cells : public AiCarResetTest, public ::testing::WithParamInterface<CellCase> {};

// Standing still means the same 1-unit cell (each coordinate truncated toward zero) at the
// check that starts at 10 s and at its end, 3 s later.
TEST_P(Cells, AStuckCarIsOneThatStaysInItsCell) {
  const CellCase& c = GetParam();
  HoldUntil(11.0, c.before);
  HoldUntil(12.9, c.after);
  EXPECT_EQ(Resets(), 0u);
  HoldUntil(13.2, c.after);
  EXPECT_EQ(Resets(), c.stuck ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cells,
    ::testing::Values(CellCase{{40.2f, 0.5f, 3.1f}, {40.9f, 0.8f, 3.9f}, true},
                      CellCase{{40.5f, 0.5f, 2.99f}, {40.5f, 0.5f, 3.01f}, false},
                      CellCase{{40.5f, 0.99f, 3.5f}, {40.5f, 1.01f, 3.5f}, false},
                      CellCase{{40.99f, 0.5f, 3.5f}, {41.01f, 0.5f, 3.5f}, false},
                      // Truncation toward zero makes the cell about 0 two units wide.
                      CellCase{{-0.6f, 0.5f, 43.5f}, {0.6f, 0.5f, 43.5f}, true}));

TEST_F(AiCarResetTest, ACarThatKeepsMovingIsNeverReset) {
  while (engine.time() < 25.0) {
    Put({40.0f + 1.5f * static_cast<float>(engine.time()), 0.5f, 0.0f});
    engine.Frame();
  }
  EXPECT_EQ(Resets(), 0u);
}

TEST_F(AiCarResetTest, EachFramePointingBackwardsBringsAResetTwoSecondsLater) {
  HoldUntil(1.0, {40, 0.5f, 0});
  std::vector<double> wrong;
  for (int i = 0; i < 5; ++i) {
    Put({40, 0.5f, 0}, 180.0f);
    engine.Frame();
    wrong.push_back(engine.time());
  }
  Put({40, 0.5f, 0});
  std::vector<double> resets;
  while (engine.time() < 4.0) {
    std::size_t before = Resets();
    engine.Frame();
    if (Resets() > before) resets.push_back(engine.time());
    EXPECT_LE(Resets() - before, 1u);
  }
  ASSERT_EQ(resets.size(), wrong.size());
  for (std::size_t i = 0; i < wrong.size(); ++i) EXPECT_NEAR(resets[i] - wrong[i], 2.0, 1.0 / 60);
  EXPECT_EQ(rival->transform().position(), Waypoint("W0")->transform().position());
}

// Each wrong-way reset would add a stuck check of its own, for good; one check at a time is
// kept instead, so a car held still is reset once every 3 s however many spells it had.
TEST_F(AiCarResetTest, WrongWayResetsAddNoStuckChecksBesideTheOneRunning) {
  HoldUntil(1.0, {40, 0.5f, 0});
  for (int i = 0; i < 30; ++i) {
    Put({40, 0.5f, 0}, 180.0f);
    engine.Frame();
  }
  Vector3 w0 = Waypoint("W0")->transform().position();
  HoldUntil(4.0, w0);
  std::size_t afterSpell = Resets();
  EXPECT_EQ(afterSpell, 30u);
  std::size_t routines = engine.routineCount();
  HoldUntil(13.5, w0);
  EXPECT_EQ(Resets() - afterSpell, 3u);  // about 6, 9 and 12 s
  EXPECT_LE(engine.routineCount(), routines);
}

}  // namespace
}  // namespace cw
