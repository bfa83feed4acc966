/*
 * Checks how one scene replaces another: when the new one takes over, what keeps running until
 * then, and what becomes of objects and references left from the old one. A table of functions
 * supplies the scenes and can hold a build open, so a test decides when a background load may
 * finish. Each test starts in scene A with a single counting component, then loads B at once, at
 * the end of a frame or in the background. The last tests watch registered pointers turn null as
 * their targets are destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

class Ticker : public Component {
 public:
  int updates = 0;
  GameObject* other = nullptr;
  std::vector<Ticker*> peers;
  void Update() override { ++updates; }
  static void Reflect(TypeBuilder<Ticker>& t) {
    // The tests expect pointers registered this way, single or in a list, to be set to null once
    // their target is destroyed.
    t.Field("other", &Ticker::other).Field("peers", &Ticker::peers);
  }
};

// Scenes built by functions; a scene can be made to block until the test lets it finish, to
// see the running scene go on meanwhile.
class TableSource : public SceneSource {
 public:
  std::map<std::string, std::function<std::unique_ptr<SceneContents>()>> scenes;
  // Atomic because a background build reads it on another thread while the test sets it. It starts
  // true, so loads pass straight through unless a test holds them.
  std::atomic<bool> release{true};
  std::atomic<bool> building{false};

  bool Exists(const std::string& scene) const override { return scenes.count(scene) > 0; }
  std::unique_ptr<SceneContents> Build(const std::string& scene,
                                       std::string* error) const override {
    auto it = scenes.find(scene);
    // An unknown name returns before the wait below, so it fails at once even while builds are
    // held.
    if (it == scenes.end()) {
      if (error) *error = "no scene " + scene;
      return nullptr;
    }
    const_cast<std::atomic<bool>&>(building) = true;
    while (!release) std::this_thread::yield();
    return it->second();
  }
};

std::unique_ptr<SceneContents> OneTicker(const std::string& scene, const std::string& object) {
  auto contents = std::make_unique<SceneContents>();
  contents->name = scene;
  auto o = std::make_unique<GameObject>(object);
  // Find's result is dereferenced unchecked, so the type must be registered before any scene is
  // built; SetUp does that first.
  o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("SwitchTicker")));
  contents->roots.push_back(std::move(o));
  return contents;
}

class SceneSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Add<Ticker>("SwitchTicker");
    source.scenes["A"] = [] { return OneTicker("A", "InA"); };
    source.scenes["B"] = [] { return OneTicker("B", "InB"); };
    engine.SetSceneSource(&source);
    ASSERT_TRUE(engine.LoadSceneNow("A"));
  }
  // Declared before the engine and so destroyed after it, since the engine is given its address.
  TableSource source;
  // Loads are awaited only in headless runs; this one must see a load outlast many frames.
  Engine engine{Engine::Options{1.0 / 60.0, 1280, 800, 0, false, false}};
};

TEST_F(SceneSwitchTest, BackgroundLoadKeepsTheCurrentSceneRunningUntilReady) {
  // Must come before the request, or the build could finish before it is held.
  source.release = false;
  auto op = engine.LoadSceneAsync("B");
  // Belongs to scene A, so it may be used only until the switch; the checks on it come before the
  // build is released.
  Ticker* ticker = engine.FindPath("InA")->GetComponent<Ticker>();
  engine.RunFrames(30);
  EXPECT_EQ(engine.sceneName(), "A");
  EXPECT_EQ(ticker->updates, 30);
  EXPECT_FALSE(op->isDone());
  source.release = true;
  // However busy the machine, the build ends; the bound only keeps a broken load from hanging.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The switch happens inside a frame, so frames have to keep running for a finished build to take
  // over. The short sleep leaves the building thread time to work.
  while (engine.sceneName() != "B" && std::chrono::steady_clock::now() < giveUp) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(engine.FindPath("InA"), nullptr);
  EXPECT_NE(engine.FindPath("InB"), nullptr);
}

TEST_F(SceneSwitchTest, DirectLoadSwitchesAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine.LoadScene("B"));
  // A successful direct load is only a request: A stays current until the frame has run.
  EXPECT_EQ(engine.sceneName(), "A");
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "B");
}

// An object that queued its own destruction and a scene replaced before the queue ran (the
// driver's load between frames): the queue must not outlive what it names.
TEST_F(SceneSwitchTest, ADestroyQueuedByTheOldSceneRunsBeforeItIsReplaced) {
  GameObject* doomed = engine.FindPath("InA");
  ASSERT_NE(doomed, nullptr);
  // Both the component and the object that owns it are queued, so the queue names the component
  // twice over, once directly and once through its owner.
  engine.Destroy(doomed->GetComponent<Ticker>());
  engine.Destroy(doomed);
  ASSERT_TRUE(engine.LoadSceneNow("B"));
  // Any entry still queued after the switch would name an object that is gone, and these frames
  // would run into it.
  engine.RunFrames(2);
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(engine.FindPath("InA"), nullptr);
  EXPECT_NE(engine.FindPath("InB"), nullptr);
}

TEST_F(SceneSwitchTest, UnknownSceneIsOneErrorAndTheSceneGoesOn) {
  std::size_t mark = Log::NextLineNumber();
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  auto op = engine.LoadSceneAsync("Nowhere");
  // The operation is finished and failed as soon as it is returned, so a caller polling isDone
  // does not wait forever.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  engine.RunFrames(3);
  EXPECT_EQ(engine.sceneName(), "A");
  // One line for each of the two requests; the three frames in between add none.
  EXPECT_EQ(Log::Count("Scene 'Nowhere' couldn't be loaded", mark), 2u);
}

TEST_F(SceneSwitchTest, SurvivorsStayAndLoseTheirReferencesIntoTheOldScene) {
  GameObject* keeper = engine.CreateObject("Keeper");
  auto* ticker = static_cast<Ticker*>(
      keeper->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("SwitchTicker"))));
  ticker->other = engine.FindPath("InA");
  engine.DontDestroyOnLoad(keeper);
  ASSERT_TRUE(engine.LoadSceneNow("B"));
  // The same address as before: the object is carried over, not rebuilt.
  EXPECT_EQ(engine.FindPath("Keeper"), keeper);
  EXPECT_EQ(ticker->other, nullptr);
  engine.Frame();
  // The immediate load ran no frame of its own, so this is the survivor's first update.
  EXPECT_EQ(ticker->updates, 1);
}

TEST_F(SceneSwitchTest, DestroyedObjectsVanishFromReferenceFields) {
  GameObject* watcher = engine.CreateObject("Watcher");
  auto* ticker = static_cast<Ticker*>(
      watcher->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("SwitchTicker"))));
  ticker->other = engine.FindPath("InA");
  Destroy(ticker->other);
  EXPECT_NE(ticker->other, nullptr);  // until the end of the frame
  engine.Frame();
  EXPECT_EQ(ticker->other, nullptr);
}

TEST_F(SceneSwitchTest, DestroyedComponentsVanishFromReferenceListsAndTheirObjectsStay) {
  GameObject* watcher = engine.CreateObject("Watcher");
  auto* ticker = static_cast<Ticker*>(
      watcher->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("SwitchTicker"))));
  GameObject* crowd = engine.CreateObject("Crowd");
  for (int i = 0; i < 3; ++i)
    ticker->peers.push_back(static_cast<Ticker*>(
        crowd->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("SwitchTicker")))));
  // The first and last go and the middle one stays, so a list that closed its gaps would show up
  // as a wrong size or position.
  Destroy(ticker->peers[0]);
  Destroy(ticker->peers[2]);
  engine.Frame();
  // Entries are set to null in place. The list keeps its length, and index 1 still means the same
  // component.
  ASSERT_EQ(ticker->peers.size(), 3u);
  EXPECT_EQ(ticker->peers[0], nullptr);
  EXPECT_NE(ticker->peers[1], nullptr);
  EXPECT_EQ(ticker->peers[2], nullptr);
  EXPECT_EQ(crowd->components().size(), 1u);
  EXPECT_EQ(engine.FindPath("Crowd"), crowd);
}

}  // namespace
}  // namespace cw
