/*
 * Hands trigger contacts to four checkpoints and checks the lap and checkpoint counters they
 * advance. The counters and the pointer to the car are statics, so they outlive an engine; SetUp
 * leaves stale values in them and the first frame has to replace those. Tests then call the gates
 * directly through Pass, with no physics involved, and read the statics back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "race/CarCheckpoint.h"
#include "race/RaceRegistry.h"
#include "race/checkpoints.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class CheckpointTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    car = engine.CreateObject("Car");
    car->SetTag("Player");
    car->transform().localPosition = {3, 0, -4};
    body = car->AddComponent<BoxCollider>();
    counter = car->AddComponent<CarCheckpoint>();
    for (int i = 0; i < 4; ++i) {
      GameObject* gate = engine.CreateObject("Checkpoint" + std::to_string(i));
      gate->AddComponent<BoxCollider>()->isTrigger = true;
      gates.push_back(gate->AddComponent<checkpoints>());
      counter->checkPointArray.push_back(gate);
    }
    CarCheckpoint::currentCheckpoint = 7;  // left over from another track
    CarCheckpoint::currentLap = 5;
    // Starts the components, which clears the stale counters and records the start position and
    // the car; a Pass before this would count from 7.
    engine.Frame();
  }

  void Pass(int gate) { gates[gate]->OnTriggerEnter(*body); }

  Engine engine;
  GameObject* car = nullptr;
  Collider* body = nullptr;
  CarCheckpoint* counter = nullptr;
  std::vector<checkpoints*> gates;
};

TEST_F(CheckpointTest, TheCounterStartsAfreshWhereTheCarStands) {
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 0);
  EXPECT_EQ(CarCheckpoint::currentLap, 0);
  EXPECT_EQ(CarCheckpoint::startPos, (Vector3{3, 0, -4}));
  EXPECT_EQ(checkpoints::playerTransform, car);
}

TEST_F(CheckpointTest, LapsBeginAtTheFirstCheckpointOfEachRound) {
  Pass(0);
  EXPECT_EQ(CarCheckpoint::currentLap, 1);
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 1);
  Pass(1);
  Pass(2);
  Pass(3);  // the last one wraps round
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 0);
  EXPECT_EQ(CarCheckpoint::currentLap, 1);
  // The lap rises here and not at the wrap: gate 3 sets the expected gate back to 0 with the lap
  // still 1, then gate 0 makes it 2.
  Pass(0);
  EXPECT_EQ(CarCheckpoint::currentLap, 2);
}

TEST_F(CheckpointTest, CheckpointsOutOfOrderAreIgnored) {
  Pass(0);
  // Gate 1 is expected now, so neither skipping ahead to 2 nor going back to 0 may count.
  Pass(2);
  Pass(0);
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 1);
  EXPECT_EQ(CarCheckpoint::currentLap, 1);
}

TEST_F(CheckpointTest, OnlyTheCarTaggedPlayerCounts) {
  GameObject* rival = engine.CreateObject("Rival");
  rival->SetTag("Enemy");
  gates[0]->OnTriggerEnter(*rival->AddComponent<BoxCollider>());
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 0);
  EXPECT_EQ(CarCheckpoint::currentLap, 0);
}

TEST_F(CheckpointTest, ACarWithoutCheckpointsIsNotCounted) {
  counter->checkPointArray.clear();
  Pass(0);
  EXPECT_EQ(CarCheckpoint::currentCheckpoint, 0);
  EXPECT_EQ(CarCheckpoint::currentLap, 0);
}

TEST_F(CheckpointTest, TheCheckpointsLetGoOfTheCarWithTheirScene) {
  // Destroying while walking roots() relies on the removal waiting for the frame that follows. A
  // static still pointing at the car afterwards would dangle.
  for (const auto& root : engine.roots()) engine.Destroy(root.get());
  engine.Frame();
  EXPECT_EQ(checkpoints::playerTransform, nullptr);
}

TEST_F(CheckpointTest, TheCheckpointsLetGoOfTheCarWhenItAloneIsDestroyed) {
  engine.Destroy(car);
  engine.Frame();
  EXPECT_EQ(checkpoints::playerTransform, nullptr);
}

}  // namespace
}  // namespace cw
