#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "race/CarActivator.h"
#include "race/NosButton.h"
#include "state/GameManager.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Error lines logged from line `since` on.
std::size_t ErrorsSince(std::size_t since) {
  std::size_t errors = 0;
  for (const LogLine& line : Log::Since(since)) errors += line.level == LogLevel::Error;
  return errors;
}

class CarActivatorTest : public test_support::GameTest {
 protected:
  void TearDown() override {
    CarActivator::PlayerIndex = 0;
    CarActivator::EnemyIndex = 0;
    GameTest::TearDown();
  }

  // A holder of three inactive models, not yet created.
  CarActivator* Holder(bool isAI) {
    GameObject* holder = engine.CreateObject(isAI ? "RivalCars" : "PlayerCars");
    holder->SetActive(false);
    auto* activator = holder->AddComponent<CarActivator>();
    activator->isAI = isAI;
    for (const char* name : {"Viper", "Cobra", "Mamba"}) {
      GameObject* car = engine.CreateObject(name, holder);
      car->SetActive(false);
      activator->Cars.push_back(car);
    }
    return activator;
  }

  Engine engine;
};

struct ActivationCase {
  bool isAI;
  const char* mode;
  int index;   // the hand-over index the holder reads
  int active;  // the model that comes up, -1 for none
  bool error;
};

class Activation : public CarActivatorTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, TheHolderActivatesTheChosenModelWhenItIsCreated) {
  const ActivationCase& c = GetParam();
  GameManager::GameType = c.mode;
  CarActivator* holder = Holder(c.isAI);
  (c.isAI ? CarActivator::EnemyIndex : CarActivator::PlayerIndex) = c.index;
  // The other side's index must not matter.
  (c.isAI ? CarActivator::PlayerIndex : CarActivator::EnemyIndex) = 1;
  std::size_t since = Log::NextLineNumber();
  holder->gameObject()->SetActive(true);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(holder->Cars[k]->activeSelf(), k == c.active) << k;
  std::string error = "CarActivator on " + holder->gameObject()->name() + " has no car " +
                      std::to_string(c.index) + " (it holds 3)";
  EXPECT_EQ(Log::Count(error, since), c.error ? 1u : 0u);
  EXPECT_EQ(ErrorsSince(since), c.error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Activation,
    ::testing::Values(ActivationCase{false, "Mission", 2, 2, false},
                      ActivationCase{false, "TimeTrial", 1, 1, false},
                      ActivationCase{false, "", 0, 0, false},
                      ActivationCase{true, "Mission", 2, 2, false},
                      ActivationCase{true, "Multiplayer", 0, 0, false},
                      // Outside time trials the rival's model comes up, contest or not.
                      ActivationCase{true, "", 1, 1, false},
                      ActivationCase{true, "TimeTrial", 1, -1, false},
                      // Indices the holder has no model for: said, and nothing comes up.
                      ActivationCase{false, "Mission", 3, -1, true},
                      ActivationCase{false, "Mission", -1, -1, true},
                      ActivationCase{true, "Mission", 7, -1, true}));

// The models exist before anything looks the cars up by tag when it starts, even a component
// earlier in the scene.
TEST_F(CarActivatorTest, TheCarIsThereBeforeAnyStartLooksForIt) {
  CarActivator::PlayerIndex = 1;
  SceneLoader loader{{}};
  std::string error;
  auto scene = loader.BuildFromText("Cars", R"({"objects": [
    {"name": "Nitro",
     "components": [{"type": "AudioSource"},
                    {"type": "NosButton",
                     "fillBar": {"ref": "Nitro/Bar", "component": "Sprite"}}],
     "children": [{"name": "Bar", "components": [{"type": "Sprite"}]}]},
    {"name": "PlayerCars",
     "components": [{"type": "CarActivator",
                     "Cars": [{"ref": "PlayerCars/A"}, {"ref": "PlayerCars/B"}]}],
     "children": [{"name": "A", "tag": "Player", "active": false},
                  {"name": "B", "tag": "Player", "active": false}]}
  ]})",
                                    "Cars.json", &error);
  ASSERT_TRUE(scene) << error;
  engine.SwitchTo(std::move(scene));
  engine.Frame();
  EXPECT_EQ(engine.FindPath("Nitro")->GetComponent<NosButton>()->PlayerCar,
            engine.FindPath("PlayerCars/B"));
}

}  // namespace
}  // namespace cw
