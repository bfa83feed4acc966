#include <gtest/gtest.h>

#include <string>

#include "app/GameRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "race/RaceRegistry.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class RaceTimerTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameObject* hud = engine.CreateObject("HUD");
    label = hud->AddComponent<Label>();
    timer = hud->AddComponent<RaceTimer>();
    timer->myTimerLabel = label;
  }

  // Runs the clock from the very start of the game clock, so the elapsed time is exactly the
  // frames' time; a time scale shortens long runs without changing what the clock reads.
  void RaceFor(int frames, float timeScale = 1.0f) {
    timer->StartNow();
    engine.SetTimeScale(timeScale);
    engine.RunFrames(frames);
  }

  // A race of `ms` milliseconds that is stopped in the given mode.
  void FinishIn(const std::string& mode, int ms) {
    GameManager::GameType = mode;
    timer->TimeMiliSec = ms;
    timer->StopTimer();
  }

  Engine engine;
  Label* label = nullptr;
  RaceTimer* timer = nullptr;
};

// ---- the clock's text

struct ClockCase {
  int frames;
  float timeScale;
  const char* text;
};

class RaceClockText : public RaceTimerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(RaceClockText, ShowsMinutesSecondsAndTenths) {
  RaceFor(GetParam().frames, GetParam().timeScale);
  EXPECT_EQ(label->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Times, RaceClockText,
    ::testing::Values(ClockCase{3594, 1.0f, "00:59:09"},       // 59.9 s: tenths, not hundredths
                      ClockCase{3600, 1.0f, "01:00:00"},       // 60 s
                      ClockCase{5010, 1.0f, "01:23:05"},       // 83.5 s
                      ClockCase{360, 100.0f, "10:00:00"},      // 600 s
                      ClockCase{3600, 100.0f, "100:00:00"}));  // 6000 s: minutes grow

TEST_F(RaceTimerTest, TimeSpentPausedAddsNothing) {
  RaceFor(300);  // 5 s
  engine.SetTimeScale(0.0f);
  engine.RunFrames(600);  // 10 s standing still
  EXPECT_EQ(label->text, "00:05:00");
  engine.SetTimeScale(1.0f);
  engine.RunFrames(300);
  EXPECT_EQ(label->text, "00:10:00");
  EXPECT_EQ(timer->TimeMiliSec, 10000);
}

TEST_F(RaceTimerTest, AStoppedClockKeepsItsLastText) {
  RaceFor(90);
  timer->StopTimer();
  engine.RunFrames(120);
  EXPECT_EQ(label->text, "00:01:05");
  EXPECT_EQ(timer->TimeMiliSec, 1500);
}

TEST_F(RaceTimerTest, TheClockDoesNotRunBeforeItIsStarted) {
  engine.RunFrames(120);
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(timer->TimeMiliSec, 0);
}

// ---- stored times

TEST_F(RaceTimerTest, ATimeTrialReplacesTheTrialTimeAndLeavesTheMissionTime) {
  FinishIn(GameManager::kTimeTrial, 50000);
  FinishIn(GameManager::kTimeTrial, 70000);  // slower, still the latest
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::TrialTime), 70000);
  EXPECT_FALSE(Prefs::HasKey(ProgressKeys::MissionTime));
}

TEST_F(RaceTimerTest, ARaceWithNoModeCountsAsATrial) {
  FinishIn("", 42000);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::TrialTime), 42000);
  EXPECT_FALSE(Prefs::HasKey(ProgressKeys::MissionTime));
}

TEST_F(RaceTimerTest, ContestRacesKeepOnlyTheBestTime) {
  FinishIn(GameManager::kMission, 60000);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MissionTime), 60000);
  FinishIn(GameManager::kMultiplayer, 65000);  // slower: unchanged
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MissionTime), 60000);
  FinishIn(GameManager::kMultiplayer, 60000);  // equal: not strictly lower
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MissionTime), 60000);
  FinishIn(GameManager::kMission, 59000);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MissionTime), 59000);
  EXPECT_FALSE(Prefs::HasKey(ProgressKeys::TrialTime));
}

TEST_F(RaceTimerTest, AStoredZeroIsABestTimeToo) {
  Prefs::SetInt(ProgressKeys::MissionTime, 0);
  FinishIn(GameManager::kMission, 30000);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::MissionTime), 0);
}

}  // namespace
}  // namespace cw
