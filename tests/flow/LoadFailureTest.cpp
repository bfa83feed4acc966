#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/LoadLevel.h"
#include "flow/LoadingEffect.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Label.h"
#include "support/GameTest.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// The shipped loading scene, with a folder of small scenes searched first: "Start", a scene to
// come from, and "Broken", a scene file cut short.
class LoadFailureTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fs::create_directories(folder / "scenes");
    Write("Start", R"({"objects":[{"name":"Marker"}]})");
    Write("Broken", R"({"objects":[{"name":"Main Camera","components":[{"type":"Cam)");
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    LoadLevel::LevelName = "";
    GameTest::TearDown();
  }
  void Write(const std::string& scene, const std::string& text) {
    std::ofstream(folder / "scenes" / (scene + ".json")) << text;
  }
  // From `from`, a caller names `target` and loads the loading scene, as every caller does.
  void EnterLoading(const std::string& from, const std::string& target) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(from, &error)) << error;
    engine.Frame();
    LoadLevel::LevelName = target;
    ASSERT_TRUE(engine.LoadSceneNow("Loading", &error)) << error;
    engine.RunFor(0.1);
  }
  GameObject* Notice() { return engine.FindPath("Canvas/LoadFailed"); }
  std::string Says() {
    return engine.FindPath("Canvas/LoadFailed/Message")->GetComponent<Label>()->text;
  }

  test_support::TempFolder folder{"cw-load-failure"};
  SceneLoader loader{{folder.str(), CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(LoadFailureTest, ADamagedOrMissingSceneShowsTheNoticeThenGoesBackWhereThePlayerWas) {
  for (const char* target : {"Broken", "NoSuchScene"}) {
    std::size_t since = Log::NextLineNumber();
    EnterLoading("Start", target);
    ASSERT_EQ(engine.sceneName(), "Loading") << target;
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->activeInHierarchy()) << target;
    EXPECT_EQ(Says(),
              "\"" + std::string(target) + "\" could not be loaded. Going back to \"Start\".");
    EXPECT_FALSE(engine.FindPath("Loading")->GetComponent<LoadingEffect>()->loading);
    // Long enough to be read, then back.
    engine.RunFor(2.8);
    EXPECT_EQ(engine.sceneName(), "Loading") << target;
    engine.RunFor(0.4);
    EXPECT_EQ(engine.sceneName(), "Start") << target;
    // The cause stays in the log beside the way back taken.
    EXPECT_GE(Log::Count(target, since), 2u);
    EXPECT_EQ(Log::Count(
                  "LoadLevel: " + std::string(target) + " could not be loaded; going back to Start",
                  since),
              1u);
  }
}

TEST_F(LoadFailureTest, WhenTheWayBackFailsTooTheMenuIsTheNextAndLastResort) {
  // The scene the player came from is gone as well: the main menu is next.
  EnterLoading("Start", "Broken");
  fs::remove(folder / "scenes" / "Start.json");
  engine.RunFor(3.2);
  EXPECT_EQ(engine.sceneName(), "Loading");
  EXPECT_EQ(Says(), "\"Broken\" could not be loaded. Going back to the main menu.");
  engine.RunFor(3.2);
  EXPECT_EQ(engine.sceneName(), "NewMenu");

  // The menu itself damaged too: the notice stays with nothing left to try, not a spinner.
  Write("Start", R"({"objects":[{"name":"Marker"}]})");
  EnterLoading("Start", "Broken");
  fs::remove(folder / "scenes" / "Start.json");
  Write("NewMenu", "{");
  std::size_t since = Log::NextLineNumber();
  engine.RunFor(7.0);
  EXPECT_EQ(engine.sceneName(), "Loading");
  EXPECT_TRUE(Notice()->activeInHierarchy());
  EXPECT_EQ(Says(),
            "\"Broken\" could not be loaded. There is nothing to go back to; please reinstall "
            "the game.");
  EXPECT_EQ(Log::Count("there is no scene to go back to", since), 1u);
}

TEST_F(LoadFailureTest, FromTheMenuTheWayBackIsTheMenuOnce) {
  EnterLoading("NewMenu", "Broken");
  EXPECT_EQ(Says(), "\"Broken\" could not be loaded. Going back to the main menu.");
  engine.RunFor(3.2);
  EXPECT_EQ(engine.sceneName(), "NewMenu");
}

TEST_F(LoadFailureTest, ADamagedSplashIsSteppedOverToTheMenu) {
  Write("Splash", "{\"objects\": [");
  std::size_t since = Log::NextLineNumber();
  ASSERT_TRUE(engine.LoadSceneNow("Logo"));
  engine.RunFor(5.1);
  EXPECT_EQ(engine.sceneName(), "NewMenu");
  EXPECT_EQ(Log::Count("LoadSplash: the splash could not be loaded", since), 1u);
}

TEST_F(LoadFailureTest, ASceneThatLoadsShowsNoNotice) {
  EnterLoading("NewMenu", "Start");
  engine.RunFor(0.2);
  EXPECT_EQ(engine.sceneName(), "Start");
}

}  // namespace
}  // namespace cw
