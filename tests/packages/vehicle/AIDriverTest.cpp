#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestCar.h"

namespace cw {
namespace {

class AIDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterVehiclePackage();
  }
  void SetUp() override { PhysicsWorld::Install(engine); }

  // How far a point is from the ring's polyline, on the ground.
  static float OffRing(const std::vector<GameObject*>& ring, Vector3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      Vector3 a = ring[i]->transform().position();
      // The modulo closes the ring: with 8 waypoints, the segment from number 7 runs back to
      // number 0.
      Vector3 b = ring[(i + 1) % ring.size()]->transform().position();
      Vector3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
      // The clamp keeps the nearest point on the segment itself. For a segment from (0, 0) to (10,
      // 0) and a point at (14, 3), t is 140 / 100 = 1.4, cut to 1, so the distance is 5 from the
      // end and not 3 from the endless line. Neighbouring waypoints must differ on the ground, or
      // the divisor is zero.
      float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
  }

  Engine engine;
};

TEST_F(AIDriverTest, DrivesALapOfASquareRingInGoodTime) {
  SceneLoader loader{{CW_TEST_FIXTURES "/physics"}};
  engine.SetSceneSource(&loader);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("SquareRing", &error)) << error;
  GameObject* car = engine.Find("AICar");
  auto* driver = car->GetComponent<AIDriver>();
  engine.Frame();
  ASSERT_EQ(driver->waypoints.size(), 8u);
  EXPECT_EQ(driver->waypoints.front()->name(), "Mid AB");  // in hierarchy order
  float worst = 0.0f;
  double started = engine.time();
  // The ring is 240 m round with four right-angle bends: half a minute is plenty.
  while (driver->lap < 1 && engine.time() - started < 60.0) {
    engine.RunFor(0.1);
    worst = std::max(worst, OffRing(driver->waypoints, car->transform().position()));
  }
  // The loop also ends after 60 s of game time, so a car that never gets round fails here instead
  // of hanging the test.
  EXPECT_EQ(driver->lap, 1);
  EXPECT_LT(engine.time() - started, 40.0);
  EXPECT_LT(worst, 12.0f);  // it follows the ring rather than wandering off
  EXPECT_GT(car->transform().up().y, 0.9f);
}

TEST_F(AIDriverTest, SlowsForTheBendAhead) {
  SceneLoader loader{{CW_TEST_FIXTURES "/physics"}};
  engine.SetSceneSource(&loader);
  ASSERT_TRUE(engine.LoadSceneNow("SquareRing"));
  auto* driver = engine.Find("AICar")->GetComponent<AIDriver>();
  engine.Frame();
  // Far down the straight before corner B the driver wants more than at the corner itself.
  driver->currentWaypoint = 0;
  engine.Find("AICar")->transform().localPosition = {-28, 0, -30};
  engine.RunFor(0.05);
  float onStraight = driver->targetSpeed();
  engine.Find("AICar")->transform().localPosition = {27, 0, -30};
  driver->currentWaypoint = 1;
  engine.RunFor(0.05);
  EXPECT_LT(driver->targetSpeed(), onStraight - 10.0f);
  // cornerSpeed is a share of the top speed, not km/h.
  float top = engine.Find("AICar")->GetComponent<VehicleController>()->maxspeed;
  EXPECT_LE(driver->targetSpeed(), driver->cornerSpeed * top + 15.0f);
}

// While the car boosts the driver aims for the boosted top speed, so that it keeps its foot down
// rather than braking the boost away.
TEST_F(AIDriverTest, ABoostRaisesTheSpeedTheDriverAimsFor) {
  SceneLoader loader{{CW_TEST_FIXTURES "/physics"}};
  engine.SetSceneSource(&loader);
  ASSERT_TRUE(engine.LoadSceneNow("SquareRing"));
  GameObject* car = engine.Find("AICar");
  auto* driver = car->GetComponent<AIDriver>();
  auto* controller = car->GetComponent<VehicleController>();
  controller->maxspeed = 30.0f;  // low enough for the top speed, not a bend, to bind
  controller->boostSpeedBonus = 0.5f;
  engine.Frame();
  driver->currentWaypoint = 0;
  car->transform().localPosition = {-28, 0, -30};
  engine.RunFor(0.05);
  EXPECT_FLOAT_EQ(driver->targetSpeed(), 30.0f);
  controller->boost = true;
  controller->boostForce = 1.0f;
  engine.RunFor(1.0 / 60.0);
  // The bonus is a share of the top speed: 30 * (1 + 0.5) = 45.
  EXPECT_FLOAT_EQ(driver->targetSpeed(), 45.0f);
}

TEST_F(AIDriverTest, BacksAwayFromAWallItIsStuckAgainst) {
  engine.AddRoot(testcar::Ground(400.0f));
  auto wall = std::make_unique<GameObject>("Wall");
  // The wall is 1 deep and centred on z = 6, so its near face is at z = 5.5. It reaches from x =
  // -10 to 10, and the waypoints lie behind it at x = 0 and z = 40, 60, 80 and 100, which puts it
  // across the straight way to each of them.
  wall->transform().localPosition = {0, 1, 6};
  wall->AddComponent<BoxCollider>()->size = {20, 2, 1};
  engine.AddRoot(std::move(wall));
  // Nothing hands these waypoints to the driver, so it has to find them in the scene.
  auto ring = std::make_unique<GameObject>("WayPoint Container");
  for (int i = 0; i < 4; ++i) {
    auto wp = std::make_unique<GameObject>("WP" + std::to_string(i));
    float z = 40.0f + 20.0f * static_cast<float>(i);
    wp->transform().localPosition = {0, 0, z};
    ring->AddChild(std::move(wp));
  }
  engine.AddRoot(std::move(ring));
  VehicleController* car = nullptr;
  auto o = testcar::Car("Car", {0, 0, 0}, 120.0f, &car);
  o->AddComponent<AIDriver>();
  engine.AddRoot(std::move(o));
  auto* driver = car->GetComponent<AIDriver>();
  bool backedUp = false;
  float nearestWall = 0.0f;
  // At most 400 steps of 0.02 s, which is 8 s of game time, and fewer once the car has backed up.
  for (int i = 0; i < 400 && !backedUp; ++i) {
    engine.RunFor(0.02);
    nearestWall = std::max(nearestWall, car->transform()->position().z);
    // Both halves are needed: the driver must have decided to recover, and the car must really be
    // rolling backwards.
    backedUp = driver->recovering() && car->forwardSpeed() < -0.5f;
  }
  EXPECT_TRUE(backedUp);
  EXPECT_GT(nearestWall, 2.0f);  // it did drive up to the wall first
}

TEST_F(AIDriverTest, WithNoRingTheCarStaysPut) {
  engine.AddRoot(testcar::Ground(200.0f));
  VehicleController* car = nullptr;
  auto o = testcar::Car("Car", {0, 0, 0}, 120.0f, &car);
  o->AddComponent<AIDriver>();
  engine.AddRoot(std::move(o));
  engine.RunFor(3.0);
  EXPECT_LT(car->speed(), 1.0f);
}

// No frame runs here, so the handover has to happen inside AddComponent and SetEnabled themselves.
// Switching the driver off gives back the playerInput it found.
TEST_F(AIDriverTest, TheDriverTakesThePedalsFromTheKeyboardWhileItIsOn) {
  engine.AddRoot(testcar::Ground(200.0f));
  VehicleController* car = nullptr;
  auto o = testcar::Car("Car", {0, 0, 0}, 120.0f, &car);
  car->playerInput = true;
  engine.AddRoot(std::move(o));
  auto* driver = car->gameObject()->AddComponent<AIDriver>();
  EXPECT_FALSE(car->playerInput);
  driver->SetEnabled(false);
  EXPECT_TRUE(car->playerInput);
}

}  // namespace
}  // namespace cw
