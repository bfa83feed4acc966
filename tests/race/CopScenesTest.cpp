#include <gtest/gtest.h>

#include <string>

#include "packages/track/TrackBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "race/CopCar.h"
#include "race/msgToCopManager.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class CopScenesTest : public test_support::GameTest,
                      public ::testing::WithParamInterface<const char*> {};

// Every track's police and zones come out on its own road, whatever its shape: each car
// inside the road's edges and standing on its wheels a few seconds later, each zone across
// the road's middle.
TEST_P(CopScenesTest, ThePoliceAndTheZonesStandOnTheRoadOfEveryTrack) {
  GameManager::isCop = true;
  SceneLoader loader({CW_BUILTIN_ASSETS});
  Engine engine;
  engine.SetSceneSource(&loader);
  PhysicsWorld::Install(engine);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(GetParam(), &error)) << error;
  GameObject* manager = engine.Find("CopManager");
  ASSERT_NE(manager, nullptr);
  manager->SendMessage(msg::LapTwo);  // both laps' sets out at once
  engine.RunFor(3.0);                 // the intro flight: nobody drives yet

  auto* builder = engine.FindObjectOfType<TrackBuilder>();
  ASSERT_NE(builder, nullptr);
  const CentreLine& line = *builder->line();
  float half = builder->data().width * 0.5f;
  auto cars = manager->GetComponentsInChildren<CopCar>();
  EXPECT_EQ(cars.size(), 8u);
  for (CopCar* car : cars) {
    Vector3 at = car->transform()->position();
    std::string name = car->gameObject()->path();
    EXPECT_LT(line.DistanceTo(at), half - 0.5f) << name;
    EXPECT_NEAR(at.y, 0.0f, 0.6f) << name;
    EXPECT_GT(car->transform()->up().y, 0.95f) << name << " is not on its wheels";
    EXPECT_FALSE(car->chasing()) << name;
  }
  auto zones = manager->GetComponentsInChildren<msgToCopManager>();
  EXPECT_EQ(zones.size(), 4u);
  for (msgToCopManager* zone : zones)
    EXPECT_LT(line.DistanceTo(zone->transform()->position()), 0.5f) << zone->gameObject()->path();
}

INSTANTIATE_TEST_SUITE_P(Tracks, CopScenesTest,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

}  // namespace
}  // namespace cw
