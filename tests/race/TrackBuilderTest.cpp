/*
 * Checks that a track, once built, is tied into the game: its nitro pickups into the manager, its
 * checkpoints into the cars' counters, its grid slots under the cars' holders. TrackBuilderTest
 * loads a small fixture scene from text, which lets a test change a word of it first.
 * EveryRaceScene takes the same fixture and loads the game's real race scenes by name. Both use
 * ExpectNitroWired and ChildrenOf, which compare the lists handed over with the objects found in
 * the scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackData.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "race/CarCheckpoint.h"
#include "race/CollectNos.h"
#include "race/NosManager.h"
#include "support/GameTest.h"

// The track package's behaviour is tested in tests/packages/track; here, what the game makes
// of it: the pickups are its nitro, wired to the nitro manager, the checkpoints feed the
// cars' counters and the grid holds the player and the rival.
namespace cw {
namespace {

const std::string kFolder = std::string(CW_TEST_FIXTURES) + "/tracks/builder";

// A file that cannot be opened gives an empty string and no error here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the children's order, so comparing with this list checks the order as well as the objects.
// The pointers are only borrowed; the parent goes on owning its children.
std::vector<GameObject*> ChildrenOf(Engine& engine, const std::string& path) {
  std::vector<GameObject*> out;
  for (const auto& c : engine.FindPath(path)->children()) out.push_back(c.get());
  return out;
}

// Every pickup under Track/Nitro is the manager's, and collects into it with its own effect.
void ExpectNitroWired(Engine& engine, std::size_t pickups) {
  auto* manager = engine.FindPath("NosManager")->GetComponent<NosManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->nosChilds, ChildrenOf(engine, "Track/Nitro"));
  // The count is checked too, because two empty lists would be equal and the loop below would then
  // test nothing.
  ASSERT_EQ(manager->nosChilds.size(), pickups);
  for (GameObject* pickup : manager->nosChilds) {
    auto* collect = pickup->GetComponent<CollectNos>();
    ASSERT_NE(collect, nullptr) << pickup->name();
    EXPECT_EQ(collect->nosManager, manager);
    EXPECT_EQ(collect->myEffect, pickup->FindChild("Effect"));
  }
}

class TrackBuilderTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }

  // The fixture scene, with `from` replaced by `to` in its text.
  bool LoadSquare(const std::string& from = "", const std::string& to = "") {
    std::string text = ReadFile(kFolder + "/scenes/Square.json");
    // Replaces the first match only. The text must contain it: if find comes back with npos,
    // replace throws std::out_of_range.
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    std::string error;
    auto contents = loader.BuildFromText("Square", text, "Square.json", &error);
    EXPECT_TRUE(contents) << error;
    if (!contents) return false;
    engine.SwitchTo(std::move(contents));
    auto* builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
    // True only when the scene has a builder and that builder finished its track, so a test can
    // stop on a plain false.
    return builder && builder->built();
  }

  // Looks in the fixture folder and in the game's own assets, and is declared before the engine so
  // that it outlives it.
  SceneLoader loader{{kFolder, CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(TrackBuilderTest, PickupsAreNitroAndCheckpointsFeedTheCarsCounter) {
  ASSERT_TRUE(LoadSquare());
  ExpectNitroWired(engine, 3);
  auto* counter = engine.FindPath("PlayerCars/Car")->GetComponent<CarCheckpoint>();
  EXPECT_EQ(counter->checkPointArray, ChildrenOf(engine, "Track/Checkpoints"));
  EXPECT_EQ(counter->checkPointArray.size(), 4u);
  for (GameObject* gate : counter->checkPointArray)
    EXPECT_NE(gate->GetComponent("checkpoints"), nullptr) << gate->name();
}

TEST_F(TrackBuilderTest, AHandOverToAFieldThatIsNotThereIsLoggedAndTheTrackStillBuilds) {
  std::size_t since = Log::NextLineNumber();
  // The quotes are part of the search, so only the whole name is changed. The scene then names a
  // field the manager does not have: its list stays empty and one line is logged, yet the three
  // pickups are still made.
  ASSERT_TRUE(LoadSquare("\"nosChilds\"", "\"nosChild\""));
  EXPECT_TRUE(engine.FindPath("NosManager")->GetComponent<NosManager>()->nosChilds.empty());
  EXPECT_EQ(Log::Count("has no list of objects \"nosChild\"", since), 1u);
  EXPECT_EQ(ChildrenOf(engine, "Track/Nitro").size(), 3u);
}

// ---- every race scene of the game

class EveryRaceScene : public TrackBuilderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TrackBuilderTest::SetUp();
    PhysicsWorld::Install(engine);
  }
};

TEST_P(EveryRaceScene, WiresItsTrackToTheGame) {
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(GetParam(), &error)) << error;
  auto* builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
  ASSERT_TRUE(builder->built());
  // The expected number comes from the track's own data, so the check fits each scene without a
  // table of counts.
  ExpectNitroWired(engine, builder->data().pickups.size());
  EXPECT_EQ(engine.FindPath("Track/Pickups"), nullptr);

  // Without this, a scene that hands its checkpoints to nobody would pass, as the loop would not
  // run.
  ASSERT_FALSE(builder->checkpointsTo.empty());
  for (Component* owner : builder->checkpointsTo) {
    // The list holds plain components, so the cast is what shows that each one is a car's counter.
    auto* counter = dynamic_cast<CarCheckpoint*>(owner);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->checkPointArray, ChildrenOf(engine, "Track/Checkpoints"));
  }

  // The player's and the rival's slots, with their cars' holders standing on them.
  std::vector<GameObject*> grid = ChildrenOf(engine, "Track/Grid");
  // Stops here if a slot is missing, as both are indexed below.
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[0]->name(), "Player");
  EXPECT_EQ(grid[1]->name(), "Rival");
  EXPECT_NEAR(glm::distance(engine.FindPath("PlayerCars")->transform().position(),
                            grid[0]->transform().position()),
              0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(engine.FindPath("RivalCars")->transform().position(),
                            grid[1]->transform().position()),
              0.0f, 1e-3f);
}

// Scenes are listed by name, so a new race scene is checked only once it is added here.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryRaceScene,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

}  // namespace
}  // namespace cw
