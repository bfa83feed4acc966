#include <gtest/gtest.h>

#include <string>

#include "app/GameRegistry.h"
#include "flow/LoadLevel.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"
#include "platform/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "race/CarActivator.h"
#include "race/CarCamera.h"
#include "race/FreeDriveCars.h"
#include "race/NosButton.h"
#include "race/PauseButton.h"
#include "race/RaceCarController.h"
#include "race/RaceFlowStandIn.h"
#include "race/RaceRegistry.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class TrackScenesTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  void TearDown() override {
    CarActivator::PlayerIndex = 0;
    GameTest::TearDown();
  }

  RaceCarController* Car(const char* tag) {
    GameObject* car = engine.FindWithTag(tag);
    return car ? car->GetComponent<RaceCarController>() : nullptr;
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// ---- what every track scene holds

class EveryTrackScene : public TrackScenesTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryTrackScene, HasBothCarsACameraAndTheRaceHud) {
  std::size_t since = Log::NextLineNumber();
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(GetParam(), &error)) << error;
  engine.Frame();
  EXPECT_EQ(Log::Count("[error]", since), 0u);
  EXPECT_EQ(engine.FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.FindAllWithTag("Enemy").size(), 1u);
  ASSERT_NE(Car("Player"), nullptr);
  ASSERT_NE(Car("Enemy"), nullptr);
  EXPECT_FALSE(Car("Player")->isAI);
  EXPECT_TRUE(Car("Enemy")->isAI);
  GameObject* camera = engine.FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetComponent<CarCamera>(), nullptr);

  EXPECT_EQ(engine.FindPath("Canvas/TopBar/Lap")->GetComponent<Label>()->text, "1/2");
  EXPECT_EQ(engine.FindPath("Canvas/TopBar/Position")->GetComponent<Label>()->text, "1");
  EXPECT_NE(engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>(), nullptr);
  auto* nitro = engine.FindPath("Canvas/Controls/Nitro/Button")->GetComponent<NosButton>();
  ASSERT_NE(nitro, nullptr);
  EXPECT_EQ(nitro->fillBar, engine.FindPath("Canvas/Controls/Nitro/Bar")->GetComponent<Sprite>());
  EXPECT_EQ(nitro->PlayerCar, engine.FindWithTag("Player"));

  // The way back to the menu, through the pause menu and the loading screen.
  GameObject* exit = engine.FindPath("Canvas/Pause/Exit");
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(exit->GetComponent<PauseButton>(), nullptr);
  EXPECT_TRUE(exit->GetComponent<PauseButton>()->isExit);
  EXPECT_TRUE(engine.FindPath("Canvas/TopBar/Pause")->GetComponent<Button>()->Click());
  EXPECT_TRUE(exit->GetComponent<Button>()->Click());
  EXPECT_EQ(LoadLevel::LevelName, "NewMenu");
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryTrackScene,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

// ---- the test track's cars

TEST_F(TrackScenesTest, TheTestTrackDrivesTheCarTheTestScreenChose) {
  const char* names[] = {"Apollo", "C6 - GTR", "BMW G6", "Camaro", "McLaren", "Lamborghini"};
  for (int index = 0; index < 6; ++index) {
    CarActivator::PlayerIndex = index;
    ASSERT_TRUE(engine.LoadSceneNow("Level"));
    GameObject* holder = engine.FindPath("PlayerCars");
    ASSERT_EQ(holder->childCount(), 6u);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(holder->child(k)->name(), names[k]);
      EXPECT_EQ(holder->child(k)->activeSelf(), k == index) << names[k];
    }
    EXPECT_EQ(engine.FindWithTag("Player"), holder->child(index));
  }
}

TEST_F(TrackScenesTest, AnIndexWithNoCarActivatesNoneAndSaysSo) {
  GameObject* holder = engine.CreateObject("PlayerCars");
  holder->SetActive(false);
  auto* cars = holder->AddComponent<FreeDriveCars>();
  GameObject* only = engine.CreateObject("Only", holder);
  only->SetActive(false);
  cars->Cars = {only};
  CarActivator::PlayerIndex = 1;
  std::size_t since = Log::NextLineNumber();
  holder->SetActive(true);
  EXPECT_FALSE(only->activeSelf());
  EXPECT_EQ(Log::Count("FreeDriveCars on PlayerCars has no car 1", since), 1u);
}

// ---- handing out control until the race start exists

TEST_F(TrackScenesTest, TheStandInHoldsTheCarsThenGivesControlAndStartsTheClock) {
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  RaceCarController* player = Car("Player");
  RaceCarController* rival = Car("Enemy");
  auto* timer = engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>();
  float delay = engine.FindPath("Main Camera")->GetComponent<RaceFlowStandIn>()->delay;
  player->maxspeed = 171.0f;  // raised by upgrades after the car was created
  engine.RunFor(delay - 0.1);
  EXPECT_FALSE(player->canControl);
  EXPECT_FALSE(rival->canControl);
  EXPECT_FALSE(timer->start);
  engine.RunFor(0.2);
  EXPECT_TRUE(player->canControl);
  EXPECT_TRUE(rival->canControl);
  EXPECT_EQ(rival->maxspeed, 176.0f);
  EXPECT_TRUE(timer->start);
}

}  // namespace
}  // namespace cw
