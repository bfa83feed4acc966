#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/vehicle/VehicleMessages.h"
#include "platform/base/Math.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "race/CarResetAndWrongWay.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The fixture "Ring": waypoints W0, W1 (with W1a below it), W2 and W3 five to ten units apart
// along +z, all facing +z; the player's car with its recovery; the warning, inactive.
class CarResetAndWrongWayTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Ring", &error)) << error;
    car = engine.FindPath("Car");
    recovery = car->GetComponent<CarResetAndWrongWay>();
    warning = engine.FindPath("Canvas/WrongWay");
    engine.Frame();
  }

  GameObject* Waypoint(const char* path) {
    return engine.FindPath(std::string("WayPoint Container/") + path);
  }
  // Puts the car somewhere, facing `yaw` degrees from +z, and runs a frame.
  void Put(Vector3 position, float yaw = 0.0f) {
    car->transform().SetPosition(position);
    car->transform().SetRotation(math::Euler({0.0f, yaw, 0.0f}));
    engine.Frame();
  }
  // Drives the car over the waypoints in ring order, one frame on each.
  void Pass(const std::vector<const char*>& names) {
    for (const char* name : names) Put(Waypoint(name)->transform().position());
  }

  SceneLoader loader{{CW_TEST_FIXTURES "/race"}};
  Engine engine;
  GameObject* car = nullptr;
  CarResetAndWrongWay* recovery = nullptr;
  GameObject* warning = nullptr;
};

TEST_F(CarResetAndWrongWayTest, TheRingIsEveryObjectBelowTheContainerInHierarchyOrder) {
  EXPECT_EQ(recovery->waypointContainer, engine.FindPath("WayPoint Container"));
  std::vector<std::string> names;
  for (GameObject* w : recovery->waypoints) names.push_back(w->name());
  EXPECT_EQ(names, (std::vector<std::string>{"W0", "W1", "W1a", "W2", "W3"}));
}

struct ReachCase {
  Vector3 offset;  // from W0, the car facing +z
  bool advances;
  int mag;
};

class Reach : public CarResetAndWrongWayTest, public ::testing::WithParamInterface<ReachCase> {};

// Measured in the car's own frame at its own height, strictly inside the radius.
TEST_P(Reach, ACarInsideTheRadiusHeadsForTheNextWaypoint) {
  const ReachCase& c = GetParam();
  Put(Waypoint("W0")->transform().position() + c.offset);
  EXPECT_EQ(recovery->currentWaypoint, c.advances ? 1 : 0);
  EXPECT_EQ(recovery->myWayPoint, c.advances ? 1 : 0);
  EXPECT_EQ(recovery->mag, c.mag);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reach,
                         ::testing::Values(ReachCase{{4.99f, 0, 0}, true, 4},
                                           ReachCase{{5.0f, 0, 0}, false, 5},
                                           ReachCase{{0, 0, -4.99f}, true, 4},
                                           ReachCase{{0, 0, -5.01f}, false, 5},
                                           // Height does not count.
                                           ReachCase{{4.99f, 30.0f, 0}, true, 4},
                                           ReachCase{{0, -2.0f, 12.5f}, false, 12}));

TEST_F(CarResetAndWrongWayTest, TheResetTargetIsTheWaypointBehindAndNeverWrapsToTheLast) {
  EXPECT_EQ(recovery->wayPoint, Waypoint("W0"));  // heading for 0: waypoint 0 itself
  Pass({"W0"});
  EXPECT_EQ(recovery->wayPoint, Waypoint("W0"));  // chosen before this frame's advance
  Pass({"W1"});
  EXPECT_EQ(recovery->wayPoint, Waypoint("W0"));
  Put({-40, 0.5f, 0});
  EXPECT_EQ(recovery->currentWaypoint, 2);
  EXPECT_EQ(recovery->wayPoint, Waypoint("W1"));
}

TEST_F(CarResetAndWrongWayTest, PassingTheLastWaypointWrapsWhileTheCountGoesOn) {
  Pass({"W0", "W1", "W1/W1a", "W2", "W3"});
  EXPECT_EQ(recovery->currentWaypoint, 0);
  EXPECT_EQ(recovery->myWayPoint, 5);
  Put({-40, 0.5f, 0});
  EXPECT_EQ(recovery->wayPoint, Waypoint("W0"));  // not W3
  Pass({"W0", "W1"});
  EXPECT_EQ(recovery->currentWaypoint, 2);
  EXPECT_EQ(recovery->myWayPoint, 7);
}

struct AngleCase {
  float yaw;
  int angle;
  bool wrongWay;
};

class Angle : public CarResetAndWrongWayTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(Angle, TheWarningShowsWhileTheCarPointsMoreThanNinetyDegreesAgainstTheTrack) {
  const AngleCase& c = GetParam();
  Put({-40, 0.5f, 0}, c.yaw);
  EXPECT_EQ(recovery->angle, c.angle);
  EXPECT_EQ(warning->activeSelf(), c.wrongWay);
  // Turning back clears it.
  Put({-40, 0.5f, 0}, 10.0f);
  EXPECT_FALSE(warning->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, Angle,
                         ::testing::Values(AngleCase{0.0f, 0, false}, AngleCase{45.0f, 45, false},
                                           AngleCase{90.0f, 90, false}, AngleCase{90.9f, 90, false},
                                           AngleCase{91.0f, 91, true}, AngleCase{-91.0f, 91, true},
                                           AngleCase{180.0f, 180, true}));

TEST_F(CarResetAndWrongWayTest, AResetPutsTheCarOnTheTargetAndIsLockedForFourSeconds) {
  Pass({"W0", "W1", "W1/W1a"});
  Put({25, 3, 17}, 130.0f);  // off the road, turned round
  ASSERT_EQ(recovery->wayPoint, Waypoint("W1/W1a"));
  auto* body = car->GetComponent<Rigidbody>();
  body->velocity = {4, 0, -9};
  car->SendMessage(msg::ResetCar);
  const Transform& target = Waypoint("W1/W1a")->transform();
  EXPECT_EQ(car->transform().position(), target.position());
  EXPECT_LT(glm::angle(car->transform().rotation() * glm::inverse(target.rotation())), 1e-4f);
  EXPECT_EQ(body->velocity, Vector3(4, 0, -9));  // position and rotation only
  EXPECT_FALSE(recovery->reset);

  // Within the lockout another request is ignored.
  engine.RunFor(3.9);
  Put({25, 3, 17}, 130.0f);
  car->SendMessage(msg::ResetCar);
  EXPECT_EQ(car->transform().position(), Vector3(25, 3, 17));
  engine.RunFor(0.2);
  EXPECT_TRUE(recovery->reset);
  car->SendMessage(msg::ResetCar);
  EXPECT_EQ(car->transform().position(), target.position());
}

TEST_F(CarResetAndWrongWayTest, ThePlayersCarIsNeverResetByItself) {
  Put({25, 3, 17}, 180.0f);
  engine.RunFor(20.0);
  EXPECT_EQ(car->transform().position(), Vector3(25, 3, 17));
  EXPECT_TRUE(warning->activeSelf());
}

}  // namespace
}  // namespace cw
