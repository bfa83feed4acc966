/*
 * Steps a headless engine through the logo, splash, loading hub, menu and test screen, and checks
 * which scene is current, which objects are active and what the last GUI pass drew. Each test
 * loads a scene, advances game time and reads the result, often just before and just after a timed
 * change. The session fields are static and outlive a scene, so tests set the ones they rely on
 * before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameRegistry.h"
#include "flow/LoadLevel.h"
#include "flow/LoadingEffect.h"
#include "flow/TipsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "race/CarActivator.h"
#include "state/GameManager.h"

namespace cw {
namespace {

class BootFlowTest : public ::testing::Test {
 protected:
  // Types must be registered before a test creates components, because the results of
  // TypeRegistry::Find are dereferenced unchecked.
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterGameComponents();
  }
  void SetUp() override {
    GameManager::ResetForNewLaunch();
    engine.SetSceneSource(&loader);
  }

  // Frames until the scene is current, at most `seconds` of game time.
  bool RunUntilScene(const std::string& scene, double seconds) {
    // The limit counts 60 frames to a second; the extra one covers the fraction the cast drops, so
    // 2.0 seconds allows 121 frames. No frame runs if the scene is already current.
    int frames = static_cast<int>(seconds * 60.0) + 1;
    for (int i = 0; i < frames && engine.sceneName() != scene; ++i) engine.Frame();
    return engine.sceneName() == scene;
  }

  // Gives the first draw with this texture, or null when the last pass had none. The pointer leads
  // into the engine's own list, so read it before running more frames.
  const GuiDraw* DrawOf(const std::string& texture) {
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.texture.id == texture) return &d;
    return nullptr;
  }

  // Press and release each get their own frame, so the GUI sees the pointer down before it sees it
  // up.
  void Tap(Vector2 at) {
    engine.input().SetPointer(at, true);
    engine.Frame();
    engine.input().SetPointer(at, false);
    engine.Frame();
  }

  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the loader outlives the engine.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(BootFlowTest, LogoShowsForFiveSecondsThenSplash) {
  ASSERT_TRUE(engine.LoadSceneNow("Logo"));
  engine.RunFor(4.9);
  EXPECT_EQ(engine.sceneName(), "Logo");
  engine.RunFor(0.2);
  EXPECT_EQ(engine.sceneName(), "Splash");
}

TEST_F(BootFlowTest, LogoFadeClearsThenDarkensFromTheMessage) {
  ASSERT_TRUE(engine.LoadSceneNow("Logo"));
  engine.RunFor(1.0);
  const GuiDraw* fade = DrawOf("texture/black");
  ASSERT_NE(fade, nullptr);
  // The expected alphas fit a fall of 0.3 a second from 1: 0.7 after one second, 0.1 after three.
  EXPECT_NEAR(fade->color.a, 0.7f, 0.02f);
  EXPECT_EQ(fade->depth, -1000);
  EXPECT_EQ(fade->screenRect, (Rect{0, 0, 1280, 800}));
  engine.RunFor(2.0);
  float atThree = DrawOf("texture/black")->color.a;
  EXPECT_NEAR(atThree, 0.1f, 0.03f);
  // This reaches 4.8 seconds, late enough for the darkening to show and still before the scene
  // changes at five.
  engine.RunFor(1.8);
  EXPECT_GT(DrawOf("texture/black")->color.a, atThree + 0.4f);
}

TEST_F(BootFlowTest, SplashContinueAppearsAfterOneSecondAndLeadsToTheMenu) {
  ASSERT_TRUE(engine.LoadSceneNow("Splash"));
  GameObject* go = engine.FindPath("Canvas/Continue");
  GameObject* loaderObject = engine.FindPath("Canvas/Loader");
  ASSERT_NE(go, nullptr);
  engine.RunFor(0.9);
  EXPECT_FALSE(go->activeSelf());
  engine.RunFor(0.2);
  ASSERT_TRUE(go->activeSelf());
  ASSERT_TRUE(go->GetComponent<Button>()->Click());
  engine.RunFor(0.9);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(loaderObject->activeSelf());
  // The load starts a second after the click and runs in the background.
  engine.RunFor(0.15);
  // The background load may already have finished, and then both pointers belong to a scene that
  // has been left, so they are read only while the splash is current.
  if (engine.sceneName() == "Splash") {
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(loaderObject->activeSelf());
  }
  EXPECT_TRUE(RunUntilScene("NewMenu", 1.0));
}

TEST_F(BootFlowTest, LoadingSceneLoadsTheNamedSceneAndShowsATip) {
  LoadLevel::LevelName = "Track1";
  ASSERT_TRUE(engine.LoadSceneNow("Loading"));
  auto* tip = engine.FindPath("Canvas/Tip")->GetComponent<Label>();
  auto* tips = engine.FindPath("Canvas/Tip")->GetComponent<TipsLoader>();
  // Any entry of the list passes, so the check doesn't depend on which tip was picked.
  EXPECT_NE(std::find(tips->Tips.begin(), tips->Tips.end(), tip->text), tips->Tips.end());
  EXPECT_TRUE(RunUntilScene("Track1", 2.0));
  EXPECT_EQ(LoadLevel::LevelName, "Track1");
}

TEST_F(BootFlowTest, SessionFieldsSurviveSceneChanges) {
  GameManager::GameType = "Mission";
  GameManager::EnemyName = "Razor";
  GameManager::isBoss = true;
  GameManager::MissionPrize = 900;
  CarActivator::PlayerIndex = 4;
  LoadLevel::LevelName = "Track1";
  ASSERT_TRUE(engine.LoadSceneNow("Loading"));
  ASSERT_TRUE(RunUntilScene("Track1", 2.0));
  EXPECT_EQ(GameManager::GameType, "Mission");
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(GameManager::MissionPrize, 900);
  EXPECT_EQ(CarActivator::PlayerIndex, 4);
}

TEST_F(BootFlowTest, LoadViaLoadingGoesThroughTheHub) {
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  ASSERT_TRUE(engine.FindPath("Canvas/Exit")->GetComponent<Button>()->Click());
  EXPECT_EQ(LoadLevel::LevelName, "NewMenu");
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  EXPECT_TRUE(RunUntilScene("NewMenu", 2.0));
}

TEST_F(BootFlowTest, TipsPickFromTheListAndLeaveTheLabelWhenThereAreNone) {
  struct Case {
    std::vector<std::string> tips;
    std::string expected;
  };
  // A single entry makes the pick certain; the empty list must leave the label's own text.
  const Case cases[] = {{{"only tip"}, "only tip"}, {{}, "before"}};
  for (const Case& c : cases) {
    auto object = std::make_unique<GameObject>("Tip");
    // Kept inactive while it is built, so the label text and tip list are in place before
    // activation; the checks follow with no frame in between.
    object->SetActive(false);
    auto* label = static_cast<Label*>(
        object->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Label"))));
    label->text = "before";
    auto* tips = static_cast<TipsLoader*>(
        object->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("TipsLoader"))));
    tips->Tips = c.tips;
    GameObject* live = engine.AddRoot(std::move(object));
    live->SetActive(true);
    EXPECT_EQ(label->text, c.expected);
    live->SetActive(false);
    live->SetActive(true);
    EXPECT_EQ(label->text, c.expected);
  }
}

TEST_F(BootFlowTest, SpinnerTurnsAboutTheWholePixelCentreOnlyWhileLoading) {
  // Odd sizes separate the two centres: the rect is centred on 640.5, 400.5, so its left edge is
  // 640.5 - 48 = 592.5, while the turn is about the whole pixel 640, 400.
  engine.SetScreenSize(1281, 801);
  GameObject* o = engine.CreateObject("Spinner");
  auto* spinner = static_cast<LoadingEffect*>(
      o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("LoadingEffect"))));
  spinner->loadingTexture = Asset{"texture/spinner"};
  spinner->size = 96;
  spinner->rotSpeed = 100;
  spinner->loading = false;
  engine.RunFor(1.0);
  EXPECT_EQ(DrawOf("texture/spinner"), nullptr);

  spinner->loading = true;
  // The idle second before this must add no turn, or the angle would be 140.
  engine.RunFor(4.0);  // 400 degrees: drawn at 40
  const GuiDraw* d = DrawOf("texture/spinner");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rect, (Rect{592.5f, 352.5f, 96, 96}));
  EXPECT_NEAR(d->rotation, 40.0f, 1.0f);
  // A rotation leaves only its centre in place, so a point that maps to itself is the pivot.
  Vector4 pivot = d->matrix * Vector4(640, 400, 0, 1);
  EXPECT_NEAR(pivot.x, 640.0f, 1e-3);
  EXPECT_NEAR(pivot.y, 400.0f, 1e-3);
}

TEST_F(BootFlowTest, TestScreenButtonsPickTheCarAndOpenTheTestTrack) {
  struct Case {
    int width, height;
    Vector2 tapInDesign;
    int expectedIndex;
  };
  // Taps are given in a 1280 by 800 layout and scaled to the screen: 290, 500 becomes 145, 250 at
  // 640 by 400.
  const Case cases[] = {{1280, 800, {990, 300}, 2}, {640, 400, {290, 500}, 3}};
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.LoadSceneNow("TestScreen"));
    engine.SetScreenSize(c.width, c.height);
    // Cleared to a value neither case expects, so an index left by the previous case can't pass.
    CarActivator::PlayerIndex = -1;
    engine.Frame();
    Vector2 at = {c.tapInDesign.x * c.width / 1280.0f, c.tapInDesign.y * c.height / 800.0f};
    Tap(at);
    EXPECT_EQ(CarActivator::PlayerIndex, c.expectedIndex);
    EXPECT_EQ(engine.sceneName(), "Level");
  }
}

TEST_F(BootFlowTest, TestScreenQuitsWhenEscapeIsReleased) {
  ASSERT_TRUE(engine.LoadSceneNow("TestScreen"));
  engine.input().SetKey("Escape", true);
  // This frame lets the engine see the key held; without it the key would go down and up
  // unnoticed.
  engine.Frame();
  EXPECT_FALSE(engine.quitRequested());
  engine.input().SetKey("Escape", false);
  engine.Frame();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace cw
