/*
 * Checks that the pause button stops the game and that the buttons of the pause menu and finish
 * screen bring it back or leave the track. What they switch is three HUD objects, the engine's
 * time scale and the process-wide audio pause; leaving also writes LoadLevel::LevelName and passes
 * through the Loading scene. PauseButtonTest works on a small HUD built in code, whereas
 * LeaveTheTrack loads track scenes from the built-in assets, waits until the car may drive and
 * clicks their own buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/LoadLevel.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/Label.h"
#include "race/PauseButton.h"
#include "race/RaceCarController.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"
#include "support/MessageProbe.h"

namespace cw {
namespace {

using test_support::MessageProbe;

// A countdown as the race start runs one: the next figure each second of the game clock.
class Countdown : public Component {
 public:
  int figure = 3;
  Routine Run() {
    // The wait runs on the scaled clock, so with a time scale of 0 the coroutine stays suspended
    // inside its current second.
    while (figure > 0) {
      co_await WaitForSeconds{1.0};
      --figure;
    }
  }
};

class PauseTestBase : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    MessageProbe::Register();
  }
  void TearDown() override {
    AudioSource::SetGlobalPause(false);  // process-wide; a failed test must not leave it on
    GameTest::TearDown();
  }

  // Declared before the engine, which is given its address, and so destroyed after it.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// The pause on a HUD built in code, in a scene named like a track.
class PauseButtonTest : public PauseTestBase {
 protected:
  void SetUp() override {
    PauseTestBase::SetUp();
    engine.SetSceneSource(&loader);
    auto scene = std::make_unique<SceneContents>();
    // Restart takes its target from the current scene's name, so the flag cases expect Dunes back.
    scene->name = "Dunes";
    engine.SwitchTo(std::move(scene));
    GameObject* canvas = engine.CreateObject("Canvas");
    topBar = engine.CreateObject("TopBar", canvas);
    controls = engine.CreateObject("Controls", canvas);
    menu = engine.CreateObject("Pause", canvas);
    // The menu starts hidden, as in the running state; Resume is added below it while it is
    // inactive.
    menu->SetActive(false);
    pause = AddButton("PauseButton", topBar);
    pause->GetComponent<KeyBinding>()->keys = {"Escape", "Controller start"};
    resume = AddButton("Resume", menu);
    resume->GetComponent<PauseButton>()->isResume = true;
    adProbe = engine.CreateObject("Interstitial Ad")->AddComponent<MessageProbe>();
    engine.Frame();
  }

  // Gives the button the same three HUD objects as the others and a KeyBinding without keys. No
  // flag is set here, which makes it a pause button until a test sets one.
  Button* AddButton(const char* name, GameObject* parent) {
    GameObject* object = engine.CreateObject(name, parent);
    Button* button = object->AddComponent<Button>();
    auto* pauseButton = object->AddComponent<PauseButton>();
    pauseButton->TopBar = topBar;
    pauseButton->Controls = controls;
    pauseButton->PauseMenu = menu;
    object->AddComponent<KeyBinding>();
    return button;
  }

  // Running() is not the opposite of this: a half-made switch, such as a hidden bar with the sound
  // still on, satisfies neither, so both states are tested in full.
  bool Paused() const {
    return !topBar->activeSelf() && !controls->activeSelf() && menu->activeSelf() &&
           engine.timeScale() == 0.0f && AudioSource::globalPaused();
  }
  bool Running() const {
    return topBar->activeSelf() && controls->activeSelf() && !menu->activeSelf() &&
           engine.timeScale() == 1.0f && !AudioSource::globalPaused();
  }

  GameObject* topBar = nullptr;
  GameObject* controls = nullptr;
  GameObject* menu = nullptr;
  Button* pause = nullptr;
  Button* resume = nullptr;
  MessageProbe* adProbe = nullptr;
};

TEST_F(PauseButtonTest, PauseStopsClockAndSoundBehindTheMenuAndResumeGoesOn) {
  ASSERT_TRUE(pause->Click());
  EXPECT_TRUE(Paused());
  // Pausing sends one request to the Interstitial Ad object; the same count after the resume shows
  // that going on sends none.
  EXPECT_EQ(adProbe->banners.size(), 1u);
  engine.RunFrames(30);
  EXPECT_TRUE(Paused());
  ASSERT_TRUE(resume->Click());
  EXPECT_TRUE(Running());
  EXPECT_EQ(adProbe->banners.size(), 1u);
}

class PauseKeys : public PauseButtonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseKeys, PressThePauseButton) {
  engine.input().SetKey(GetParam(), true);
  engine.Frame();
  EXPECT_TRUE(Paused());
  engine.input().SetKey(GetParam(), false);
  engine.Frame();
  EXPECT_TRUE(Paused()) << "the bar is hidden, so its binding cannot press again";
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeys, ::testing::Values("Escape", "Controller start"));

TEST_F(PauseButtonTest, ACountdownAndTheRaceClockStandStillWhilePaused) {
  auto* countdown = engine.CreateObject("Starter")->AddComponent<Countdown>();
  // The clock sits below the top bar, which pausing deactivates, so the timer also has to carry on
  // after its object was inactive.
  GameObject* clock = engine.CreateObject("Clock", topBar);
  auto* timer = clock->AddComponent<RaceTimer>();
  timer->myTimerLabel = clock->AddComponent<Label>();
  countdown->StartRoutine(countdown->Run());
  timer->StartNow();
  // The figure falls from 3 to 2 at 1.0 s, which leaves 0.5 s of the next second to wait when the
  // pause comes.
  engine.RunFor(1.5);
  ASSERT_EQ(countdown->figure, 2);
  ASSERT_TRUE(pause->Click());
  double pausedAt = engine.time();
  engine.RunFrames(600);  // ten seconds of real frames
  EXPECT_EQ(engine.time(), pausedAt);
  EXPECT_EQ(countdown->figure, 2);
  ASSERT_TRUE(resume->Click());
  // 0.45 s falls just short of the remaining 0.5 s, and the 0.1 s after it goes past. In all 1.5 +
  // 0.45 + 0.1 s have run, hence the 2050 ms, with a little over one frame of tolerance.
  engine.RunFor(0.45);
  EXPECT_EQ(countdown->figure, 2) << "the figure keeps what was left of its second";
  engine.RunFor(0.1);
  EXPECT_EQ(countdown->figure, 1);
  EXPECT_NEAR(timer->TimeMiliSec, 2050, 20);
}

// Which action a button takes: the flags are tested in the order resume, restart, exit.
struct FlagCase {
  const char* name;
  bool isResume, isRestart, isExit;
  const char* levelName;  // what LoadLevel.LevelName holds afterwards
  bool loads;
  bool paused;
};

class PauseFlags : public PauseButtonTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PauseFlags, TheFirstFlagThatIsSetDecides) {
  const FlagCase& c = GetParam();
  // A marker that no button writes, so an untouched level name can be told from a written one.
  LoadLevel::LevelName = "before";
  // Paused first: resuming, restarting and leaving all have to undo a real pause, and the row with
  // no flag has to leave it in place.
  ASSERT_TRUE(pause->Click());
  Button* other = AddButton("Other", menu);
  auto* flags = other->GetComponent<PauseButton>();
  flags->isResume = c.isResume;
  flags->isRestart = c.isRestart;
  flags->isExit = c.isExit;
  ASSERT_TRUE(other->Click());
  // The level name is set within the click, while the scene changes only in the next frame.
  EXPECT_EQ(LoadLevel::LevelName, c.levelName);
  EXPECT_EQ(Paused(), c.paused);
  if (!c.paused) {
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(AudioSource::globalPaused());
  }
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), c.loads ? "Loading" : "Dunes");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, PauseFlags,
    ::testing::Values(FlagCase{"Resume", true, false, false, "before", false, false},
                      FlagCase{"Restart", false, true, false, "Dunes", true, false},
                      FlagCase{"Exit", false, false, true, "NewMenu", true, false},
                      FlagCase{"ResumeBeforeExit", true, false, true, "before", false, false},
                      FlagCase{"RestartBeforeExit", false, true, true, "Dunes", true, false},
                      FlagCase{"NoFlagPauses", false, false, false, "before", false, true}),
    [](const ::testing::TestParamInfo<FlagCase>& p) { return p.param.name; });

// ---- the track scenes' pause menu and finish screen

struct LeaveCase {
  const char* track;
  const char* button;  // below Canvas
  bool fromFinish;
  // Both the level name right after the click and the scene reached after Loading.
  const char* target;
  const char* gameType = GameManager::kMission;
};

class LeaveTheTrack : public PauseTestBase, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  void SetUp() override {
    PauseTestBase::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
};

TEST_P(LeaveTheTrack, RestoresClockAndSoundAndGoesThroughLoading) {
  const LeaveCase& c = GetParam();
  // Static choices, set as if made in the menu; they must survive the scene changes for a restart
  // to run the same race.
  GameManager::GameType = c.gameType;
  GameManager::EnemyName = "Razor";
  GameManager::MissionPrize = 700;
  Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);  // a later race
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(c.track, &error)) << error;
  // A probe beside the scene's own AdManager counts the requests.
  GameObject* adObject = engine.Find("Interstitial Ad");
  ASSERT_NE(adObject, nullptr);
  auto* ad = adObject->AddComponent<MessageProbe>();
  engine.Frame();
  // The pause button comes up with the HUD during the countdown: pause a race in progress.
  auto* car = engine.FindWithTag("Player")->GetComponent<RaceCarController>();
  ASSERT_FALSE(car->canControl) << "the start holds the car until the go step";
  // At most 1200 frames, twenty seconds of game time, so that a start that never hands over
  // control fails the test instead of hanging it.
  for (int frame = 0; frame < 1200 && !car->canControl; ++frame) engine.Frame();
  ASSERT_TRUE(car->canControl);
  ASSERT_TRUE(engine.FindPath("Canvas/TopBar/Pause")->GetComponent<Button>()->Click());
  EXPECT_EQ(ad->banners.size(), 1u);
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(AudioSource::globalPaused());
  // The finish screen is shown by hand while the game is still paused, so its buttons too have a
  // stopped clock and paused sound to restore.
  if (c.fromFinish) engine.FindPath("Canvas/Finish")->SetActive(true);

  ASSERT_TRUE(engine.FindPath(std::string("Canvas/") + c.button)->GetComponent<Button>()->Click());
  EXPECT_EQ(LoadLevel::LevelName, c.target);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(AudioSource::globalPaused());
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  // Loading may take up to 120 frames, two seconds, to bring up the target.
  for (int i = 0; i < 120 && engine.sceneName() != c.target; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), c.target);
  // The race chosen in the menu is still the one a restart runs (the career screen chooses its
  // current mission itself).
  if (std::string(c.target) == "Career") return;
  EXPECT_EQ(GameManager::GameType, c.gameType);
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_EQ(GameManager::MissionPrize, 700);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveTheTrack,
    ::testing::Values(LeaveCase{"Track1", "Pause/Restart", false, "Track1"},
                      // A career race goes back to the career screen,
                      // every other race to the main menu.
                      LeaveCase{"Track1", "Pause/Exit", false, "Career"},
                      LeaveCase{"NewLevel", "Finish/Restart", true, "NewLevel"},
                      LeaveCase{"Dunes", "Finish/Menu", true, "Career"},
                      LeaveCase{"Dunes", "Finish/Menu", true, "NewMenu", GameManager::kMultiplayer},
                      LeaveCase{"Track1", "Pause/Exit", false, "NewMenu", GameManager::kTimeTrial},
                      LeaveCase{"Level", "Pause/Restart", false, "Level"}));

}  // namespace
}  // namespace cw
