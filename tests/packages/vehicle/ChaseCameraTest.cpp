/*
 * Puts a ChaseCamera and a car in a small physics world and checks where the view sits. The camera
 * is given no target: the car is tagged as the player's before it joins the scene, and the camera
 * must find it once frames run. Distances and angles are then read from the two transforms after
 * single frames or timed runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestCar.h"

namespace cw {
namespace {

class ChaseCameraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterVehiclePackage();
  }
  void SetUp() override {
    PhysicsWorld::Install(engine);
    engine.AddRoot(testcar::Ground(1000.0f));
    auto o = testcar::Car("Car", {0, 0, 0}, 120.0f, &car);
    o->SetTag("Player");
    engine.AddRoot(std::move(o));
    chase = engine.CreateObject("Rig")->AddComponent<ChaseCamera>();
  }
  // Height is left out, because TPSDistance is measured along the ground and the camera also sits
  // above the car.
  float FlatDistance() const {
    Vector3 d = chase->transform()->position() - car->transform()->position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  Engine engine;
  VehicleController* car = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveThePlayersCarLookingAtIt) {
  engine.Frame();
  EXPECT_EQ(chase->target, car->gameObject());  // found by the tag
  EXPECT_NEAR(FlatDistance(), chase->TPSDistance, 1e-3f);
  EXPECT_LT(chase->transform()->position().z, car->transform()->position().z);
  Vector3 toCar =
      glm::normalize(car->transform()->position() + Vector3(0, chase->TPSLookHeight, 0) -
                     chase->transform()->position());
  EXPECT_GT(glm::dot(chase->transform()->forward(), toCar), 0.999f);
}

TEST_F(ChaseCameraTest, FollowsAMovingCarAtItsDistanceAndEasesRoundBends) {
  car->gasInput = 1.0f;
  engine.RunFor(4.0);
  EXPECT_NEAR(FlatDistance(), chase->TPSDistance, 0.05f);
  car->steerInput = 1.0f;
  car->gasInput = 0.4f;
  engine.RunFor(0.3);
  // The car has turned more than the view has: the view follows its heading with a lag.
  float carYaw = car->transform()->eulerAngles().y;
  // The angle from camera to car is the way the view faces on the ground. atan2 takes x first, so
  // 0 is +z and positive turns towards +x, in step with the car's yaw.
  Vector3 behind = car->transform()->position() - chase->transform()->position();
  float viewYaw = std::atan2(behind.x, behind.z) * math::kRad2Deg;
  EXPECT_GT(carYaw, viewYaw + 1.0f);
  EXPECT_GT(viewYaw, 0.0f);
}

TEST_F(ChaseCameraTest, ALongerDistanceMovesTheViewBack) {
  engine.Frame();
  chase->TPSDistance = 9.0f;
  engine.Frame();
  EXPECT_NEAR(FlatDistance(), 9.0f, 1e-3f);
}

}  // namespace
}  // namespace cw
