/*
 * Runs a race's start frame by frame in a fixture scene and checks what the player would see:
 * intro flight, instruction screen, countdown, go step. Load puts the scene in the engine and
 * fetches the cars and the Starter1 component; Record then steps the engine and keeps a Moment per
 * frame, so the checks work on a recorded run and can ask which frame something first happened in.
 * Figures and FirstFrame boil such a run down, and ExpectCountdown holds the timing that the
 * normal and the first-race start share. Saved settings must be written before Load, and fields of
 * the starter changed after Load but before the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/AudioListener.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "race/CarCamera.h"
#include "race/RaceCarController.h"
#include "race/RaceTimer.h"
#include "race/Starter1.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The fixture scene "Start": two cars, a chase camera, a barrier, the clock in a hidden top bar,
// figures 3, 2, 1 and GO!, the instruction screen and an intro camera whose flight lasts 2 s.
constexpr double kIntro = 2.0;
// Turns seconds into frames for the checks: a figure shown for a second should last 60 frames, and
// the usual time tolerance of 1.5 frames is 0.025 s.
constexpr int kFramesPerSecond = 60;

// What one frame of the start looks like.
struct Moment {
  double time = 0;
  std::string figure;  // the figure on show, "" for none
  bool hud = false;
  bool playerControl = false;
  bool rivalControl = false;
  bool clock = false;
  bool barrier = false;
  bool intro = false;  // the intro camera object is still there
};

class Starter1Test : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // GameType is static and RaceModes changes it, so each test sets its own start value here.
    GameManager::GameType = GameManager::kMission;
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    // The pause is global and outlives the engine, so a test that ends behind the instructions
    // would otherwise hand it to the next one.
    AudioSource::SetGlobalPause(false);
    GameTest::TearDown();
  }

  // Fetches the three pointers anew on each call, because a load replaces the scene and with it
  // the objects they pointed to.
  void Load() {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Start", &error)) << error;
    player = engine.FindPath("Player")->GetComponent<RaceCarController>();
    rival = engine.FindPath("Rival")->GetComponent<RaceCarController>();
    starter = engine.FindPath("IntroCamera")->GetComponent<Starter1>();
  }
  // Marks the instructions as already seen. Call it before Load, so that the mark is there
  // whenever the start looks for it.
  static void LaterRace() { Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done); }

  Moment Look() const {
    Moment m;
    m.time = engine.time();
    // The texts are joined rather than the first one taken: if 3 and 2 were both up, the figure
    // would read "32" and match no expectation. The object is named Go but its text is "GO!", and
    // the text is what gets compared.
    for (const char* name : {"3", "2", "1", "Go"}) {
      GameObject* figure = engine.FindPath(std::string("Canvas/Countdown/") + name);
      if (figure->activeSelf()) m.figure += figure->GetComponent<Label>()->text;
    }
    // The HUD counts as shown only when the top bar and the controls are both on.
    m.hud = engine.FindPath("Canvas/TopBar")->activeSelf() &&
            engine.FindPath("Canvas/Controls")->activeSelf();
    m.playerControl = player->canControl;
    m.rivalControl = rival->canControl;
    m.clock = engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>()->start;
    m.barrier = engine.FindPath("Barrier")->activeSelf();
    // The go step removes this object and the starter on it, which is why the tests use the
    // starter pointer only before that step.
    m.intro = engine.FindPath("IntroCamera") != nullptr;
    return m;
  }
  // Every frame's moment over `seconds` of game clock.
  std::vector<Moment> Record(double seconds) {
    std::vector<Moment> out;
    // Needs a running clock: while the instructions freeze the game, engine.time() stands still
    // and this loop would not end. The 1e-9 absorbs the rounding of many small time steps, which
    // could otherwise cost one frame too many.
    double until = engine.time() + seconds;
    while (engine.time() < until - 1e-9) {
      engine.Frame();
      out.push_back(Look());
    }
    return out;
  }
  // The figures in the order they were shown, each with the frames it stayed.
  static std::vector<std::pair<std::string, int>> Figures(const std::vector<Moment>& run) {
    // Counts runs of equal figures: one blank frame, 60 frames of "3" and 60 of "2" give {"3",
    // 60}, {"2", 60}. Blank frames are skipped, and a figure that came back after another one
    // would get a second entry, so the length of the list shows it.
    std::vector<std::pair<std::string, int>> out;
    for (const Moment& m : run) {
      if (m.figure.empty()) continue;
      if (out.empty() || out.back().first != m.figure) out.emplace_back(m.figure, 0);
      ++out.back().second;
    }
    return out;
  }
  // Gives the index of the first frame that meets the condition, or -1 when none does; callers
  // assert on the result before they index with it. The condition is a plain function pointer, so
  // the lambdas passed in cannot capture anything.
  static int FirstFrame(const std::vector<Moment>& run, bool (*when)(const Moment&)) {
    for (std::size_t i = 0; i < run.size(); ++i)
      if (when(run[i])) return static_cast<int>(i);
    return -1;
  }
  bool CloseInstructions() {
    return engine.FindPath("Canvas/Instructions/Close")->GetComponent<Button>()->Click();
  }
  GameObject* Instructions() const { return engine.FindPath("Canvas/Instructions"); }

  // Checks a countdown recorded from its start: a second's beat, then 3, 2, 1, GO! a second
  // each, the HUD with figure 1, and control, the clock and the barrier's fall together with
  // GO!, four seconds after the start as ever.
  static void ExpectCountdown(const std::vector<Moment>& run) {
    using Shown = std::vector<std::pair<std::string, int>>;
    // The run must reach past the end of GO!, or its last figure is cut short and misses the 60
    // frames checked below.
    Shown figures = Figures(run);
    ASSERT_EQ(figures.size(), 4u);
    const char* order[] = {"3", "2", "1", "GO!"};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(figures[k].first, order[k]);
      EXPECT_NEAR(figures[k].second, kFramesPerSecond, 1) << order[k];
    }
    int hud = FirstFrame(run, [](const Moment& m) { return m.hud; });
    EXPECT_EQ(hud, FirstFrame(run, [](const Moment& m) { return m.figure == "1"; }));
    int go = FirstFrame(run, [](const Moment& m) { return m.playerControl; });
    // Above 0 and not just found, since the frame before it is read next.
    ASSERT_GT(go, 0);
    // Control comes in the very frame GO! comes up: not a frame before, not a second after.
    EXPECT_EQ(run[go - 1].figure, "1");
    EXPECT_EQ(run[go].figure, "GO!");
    // Times count from the front of the run, so that must be the moment the countdown starts: one
    // second of beat and three figures make 4.0 s.
    EXPECT_NEAR(run[go].time - run.front().time, 4.0, 1.5 / kFramesPerSecond);
    int first = FirstFrame(run, [](const Moment& m) { return !m.figure.empty(); });
    EXPECT_NEAR(run[first].time - run.front().time, 1.0, 1.5 / kFramesPerSecond);
    // No frame before the go step may already have let something loose, so each one is checked and
    // not only the last.
    for (int i = 0; i < go; ++i) {
      EXPECT_FALSE(run[i].rivalControl) << i;
      EXPECT_FALSE(run[i].clock) << i;
      EXPECT_TRUE(run[i].barrier) << i;
    }
    EXPECT_TRUE(run[go].rivalControl);
    EXPECT_TRUE(run[go].clock);
    EXPECT_FALSE(run[go].barrier);
    EXPECT_FALSE(run[go].intro);  // the object removes itself at the go step
    for (int i = 0; i < go; ++i) EXPECT_TRUE(run[i].intro) << i;
    // Once given, control has to stay until the run ends.
    for (int i = go; i < static_cast<int>(run.size()); ++i) EXPECT_TRUE(run[i].playerControl) << i;
  }

  // Declared before the engine, which is given a pointer to it, so that the engine is destroyed
  // first.
  SceneLoader loader{{CW_TEST_FIXTURES "/race"}};
  Engine engine;
  RaceCarController* player = nullptr;
  RaceCarController* rival = nullptr;
  Starter1* starter = nullptr;
};

TEST_F(Starter1Test, TheIntroHoldsTheCarsThenTheCountdownGivesControlOnItsLastFigure) {
  LaterRace();
  Load();
  std::vector<Moment> intro = Record(kIntro);
  for (const Moment& m : intro) {
    EXPECT_FALSE(m.playerControl);
    EXPECT_FALSE(m.rivalControl);
    EXPECT_FALSE(m.hud);
    EXPECT_EQ(m.figure, "");
  }
  // During the flight the intro camera is the one that sees and hears.
  GameObject* chase = engine.FindPath("Main Camera");
  // The beat, three figures and GO! take 5 s; the extra half second lets GO! leave the screen, so
  // its full length is recorded.
  std::vector<Moment> countdown = Record(5.5);
  EXPECT_TRUE(chase->GetComponent<Camera>()->enabled());
  EXPECT_TRUE(chase->GetComponent<AudioListener>()->enabled());
  EXPECT_TRUE(chase->GetComponent<CarCamera>()->enabled());
  EXPECT_NEAR(countdown.front().time, kIntro, 1.5 / kFramesPerSecond);
  EXPECT_EQ(countdown.front().figure, "");
  ExpectCountdown(countdown);
  EXPECT_FALSE(Instructions()->activeSelf());
}

TEST_F(Starter1Test, DuringTheFlightOnlyTheIntroCameraSeesAndHears) {
  LaterRace();
  Load();
  // The start takes over the cameras in its first frame, so the checks need one frame to have run.
  engine.Frame();
  GameObject* chase = engine.FindPath("Main Camera");
  EXPECT_FALSE(chase->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(chase->GetComponent<AudioListener>()->enabled());
  EXPECT_FALSE(chase->GetComponent<CarCamera>()->enabled());
  EXPECT_TRUE(starter->myCam->enabled());
  EXPECT_EQ(Camera::main(), starter->myCam);
  // With the frame already run, this ends one frame beyond the flight, when the chase camera has
  // taken over.
  engine.RunFor(kIntro);
  // The countdown is watched through the chase camera; the intro's ears are gone.
  EXPECT_TRUE(chase->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(starter->myCam->enabled());
  EXPECT_EQ(engine.FindPath("IntroCamera")->GetComponent<AudioListener>(), nullptr);
  EXPECT_EQ(Camera::main(), chase->GetComponent<Camera>());
}

TEST_F(Starter1Test, AFirstRaceFreezesTheGameBehindTheInstructionsUntilTheyAreClosed) {
  Load();
  engine.RunFor(kIntro);
  // One frame past the 2 s, so the flight is over however its last frame rounds.
  engine.Frame();
  ASSERT_TRUE(Instructions()->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(AudioSource::globalPaused());
  EXPECT_TRUE(engine.FindPath("Main Camera")->GetComponent<Camera>()->enabled());
  double frozenAt = engine.time();
  std::vector<Moment> behind;
  // Counted in frames because the clock is frozen. At 60 frames a second this is 5 s, longer than
  // the 4 s a countdown needs to reach GO!, so one that ran on behind the screen would show.
  for (int i = 0; i < 300; ++i) {
    engine.Frame();
    behind.push_back(Look());
  }
  for (const Moment& m : behind) {
    EXPECT_EQ(m.time, frozenAt);
    EXPECT_EQ(m.figure, "");
    EXPECT_FALSE(m.playerControl);
    EXPECT_FALSE(m.rivalControl);
    EXPECT_FALSE(m.hud);
    EXPECT_TRUE(m.barrier);
  }
  // Having seen the screen is not enough: the mark is saved only by closing it.
  EXPECT_FALSE(Prefs::HasKey(ProgressKeys::InstructionShown));

  ASSERT_TRUE(CloseInstructions());
  EXPECT_EQ(Prefs::GetString(ProgressKeys::InstructionShown), "Done");
  EXPECT_FALSE(Instructions()->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(AudioSource::globalPaused());
  EXPECT_EQ(Look().figure, "");
  // The countdown starts with the click, so the moment before the next frame has to be the front
  // of the run.
  std::vector<Moment> countdown = {Look()};
  for (const Moment& m : Record(5.5)) countdown.push_back(m);
  ExpectCountdown(countdown);
}

TEST_F(Starter1Test, ClosingTheInstructionsOnceSkipsThemOnEveryLaterRace) {
  Load();
  engine.RunFor(kIntro);
  engine.Frame();
  ASSERT_TRUE(CloseInstructions());
  // Takes the first race past its go step, due 4 s after the click, before the next load.
  engine.RunFor(5.0);
  for (int race = 0; race < 2; ++race) {
    Load();
    std::vector<Moment> run = Record(kIntro + 4.5);
    EXPECT_FALSE(Instructions()->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    int go = FirstFrame(run, [](const Moment& m) { return m.playerControl; });
    ASSERT_GE(go, 0);
    // The difference counts from this load's own first frame, whatever the engine clock stood at.
    EXPECT_NEAR(run[go].time - run.front().time, kIntro + 4.0, 1.5 / kFramesPerSecond);
  }
}

// One game mode and what the start does with the rival in it. Looking the rival up and holding it
// are separate, as a mode can do the first without the second.
struct ModeCase {
  const char* mode;
  bool rivalLookedUp;
  bool rivalHeld;  // sent "DisableControls" at the intro and "EnableControls" at go
};

class RaceModes : public Starter1Test, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RaceModes, OnlyAContestHoldsAndReleasesTheRival) {
  const ModeCase& c = GetParam();
  GameManager::GameType = c.mode;
  LaterRace();
  Load();
  engine.Frame();
  EXPECT_EQ(starter->Enemy != nullptr, c.rivalLookedUp);
  EXPECT_EQ(starter->Player, engine.FindPath("Player"));
  EXPECT_FALSE(player->canControl);
  EXPECT_EQ(rival->canControl, !c.rivalHeld);
  // Set after the hold and before go, so the hand-over is what picks it up: a held rival ends with
  // 171 + 5 = 176, while one that was not held still has 140.
  player->maxspeed = 171.0f;
  std::vector<Moment> run = Record(kIntro + 4.5);
  int go = FirstFrame(run, [](const Moment& m) { return m.playerControl; });
  ASSERT_GE(go, 0);
  for (int i = 0; i < go; ++i) EXPECT_EQ(run[i].rivalControl, !c.rivalHeld) << i;
  EXPECT_TRUE(run.back().rivalControl);
  // A computer car that is handed control takes the player's top speed + 5.
  EXPECT_EQ(rival->maxspeed, c.rivalHeld ? 176.0f : 140.0f);
  EXPECT_TRUE(run[go].clock);
  EXPECT_FALSE(run[go].barrier);
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceModes,
                         ::testing::Values(ModeCase{"Mission", true, true},
                                           ModeCase{"Multiplayer", true, true},
                                           ModeCase{"TimeTrial", false, false},
                                           ModeCase{"", true, false}));

TEST_F(Starter1Test, ACountdownFromZeroShowsOneFigureAndNeverTheHud) {
  LaterRace();
  Load();
  // Control is due at the intro's 2 s, plus a beat of 1 s, plus a second per figure above zero.
  // With 0 that is 3 s, and figure 1, which brings the HUD, never comes up.
  starter->countMax = 0;
  std::vector<Moment> run = Record(kIntro + 2.5);
  auto figures = Figures(run);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].first, "GO!");
  EXPECT_NEAR(figures[0].second, kFramesPerSecond, 1);
  for (const Moment& m : run) EXPECT_FALSE(m.hud);
  int go = FirstFrame(run, [](const Moment& m) { return m.playerControl; });
  ASSERT_GE(go, 0);
  EXPECT_NEAR(run[go].time, kIntro + 1.0, 1.5 / kFramesPerSecond);
  EXPECT_EQ(run[go].figure, "GO!");
}

TEST_F(Starter1Test, AMissingFigureIsReportedAndTheCountdownStillEnds) {
  LaterRace();
  Load();
  starter->countMax = 4;  // the scene has figures for 3 down to 0
  // Taken before the run, so that only lines logged from here on are counted.
  std::size_t since = Log::NextLineNumber();
  std::vector<Moment> run = Record(kIntro + 6.5);
  EXPECT_EQ(Log::Count("has no countdown figure 4", since), 1u);
  int go = FirstFrame(run, [](const Moment& m) { return m.playerControl; });
  ASSERT_GE(go, 0);
  // The figure that is not there still takes its second: 2 + 1 + 4 = 7 s on the clock.
  EXPECT_NEAR(run[go].time, kIntro + 5.0, 1.5 / kFramesPerSecond);
}

// Leaving the track while the instructions hold the game must not leave the next scene frozen.
TEST_F(Starter1Test, LeavingWhileTheInstructionsAreUpUnfreezesTheGame) {
  Load();
  engine.RunFor(kIntro);
  engine.Frame();
  ASSERT_TRUE(Instructions()->activeSelf());
  ASSERT_EQ(engine.timeScale(), 0.0f);
  // Loads again without closing the screen, so the click cannot be what lifts the freeze.
  Load();
  EXPECT_EQ(engine.timeScale(), 1.0f);
  EXPECT_FALSE(AudioSource::globalPaused());
}

}  // namespace
}  // namespace cw
