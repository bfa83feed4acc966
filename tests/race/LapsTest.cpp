/*
 * Follows the lap chain on small objects built by hand: the tracker's fields decide the label's
 * text, and that text sets off the final-lap sound and the finish. The tests write currentLap,
 * lastLap and finished themselves and step the engine, so no car has to drive. Since the stages
 * are linked by the text, a change in the tracker may take one frame to reach the label and
 * another to be acted on. The sound and finish objects are added just in the tests that need them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "race/CollectNos.h"
#include "race/FinishGame.h"
#include "race/LapDisplay.h"
#include "race/LapFinished.h"
#include "race/LapSound.h"
#include "race/NosManager.h"
#include "race/RaceRegistry.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class LapsTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();

    lapLabel = engine.CreateObject("LapLabel")->AddComponent<Label>();
    GameObject* car = engine.CreateObject("Car");
    // LapDisplay needs this component beside CarLaps; without it, it logs an error and leaves the
    // label alone.
    car->AddComponent<CarPosition>();
    laps = car->AddComponent<CarLaps>();
    laps->lastLap = 2;
    display = car->AddComponent<LapDisplay>();
    display->textObj = lapLabel;
  }

  // The final-lap sound and the nitro pickups it brings back.
  void AddFinalLap() {
    GameObject* managerObject = engine.CreateObject("NosManager");
    managerObject->AddComponent<AudioSource>();
    auto* manager = managerObject->AddComponent<NosManager>();
    manager->NosBar = engine.CreateObject("Bar")->AddComponent<Sprite>();
    manager->NosSound = Asset{"audio/pickup"};
    GameObject* pickupObject = engine.CreateObject("Pickup");
    pickupObject->AddComponent<BoxCollider>()->isTrigger = true;
    pickup = pickupObject->AddComponent<CollectNos>();
    // The effect's active state is what Collected reads to tell whether the pickup has been taken.
    pickup->myEffect = engine.CreateObject("Effect", pickupObject);
    pickup->nosManager = manager;
    manager->nosChilds = {pickupObject};

    GameObject* soundObject = engine.CreateObject("LapSound");
    lapAudio = soundObject->AddComponent<AudioSource>();
    lapSound = soundObject->AddComponent<LapSound>();
    // The same label the display writes to. LapSound is given no CarLaps, so it learns of the
    // final lap from the text.
    lapSound->myLabel = lapLabel;
    lapSound->FinalLapAudio = kFinalLap;
    lapSound->nosManager = manager;

    GameObject* body = engine.CreateObject("Body");
    body->SetTag("PlayerCar");
    // The tests pass this collider straight to OnTriggerEnter, so no physics step is needed to
    // collect the pickup.
    playerBody = body->AddComponent<BoxCollider>();
  }

  // The finish trigger, with the clock the finish stops.
  void AddFinish() {
    GameObject* clock = engine.CreateObject("Clock");
    timer = clock->AddComponent<RaceTimer>();
    timer->myTimerLabel = clock->AddComponent<Label>();
    GameObject* camera = engine.CreateObject("FollowCam");
    // The finish reaches the clock through the camera: LapFinished holds FollowCam, whose
    // FinishGame holds the timer.
    camera->AddComponent<FinishGame>()->TimerObj = timer;
    finished = engine.CreateObject("LapFinished")->AddComponent<LapFinished>();
    finished->FollowCam = camera;
    finished->myLabel = lapLabel;
  }

  // Valid after AddFinalLap, since pickup is null until then.
  bool Collected() const { return !pickup->myEffect->activeSelf(); }

  const std::vector<Asset> kFinalLap{{"audio/final-lap"}, {"audio/go"}, {"audio/beep"}};
  Engine engine;
  // The engine creates the objects behind these pointers and the fixture does not delete them.
  // Those from pickup down stay null until AddFinalLap or AddFinish sets them.
  Label* lapLabel = nullptr;
  CarLaps* laps = nullptr;
  LapDisplay* display = nullptr;
  CollectNos* pickup = nullptr;
  Collider* playerBody = nullptr;
  AudioSource* lapAudio = nullptr;
  LapSound* lapSound = nullptr;
  RaceTimer* timer = nullptr;
  LapFinished* finished = nullptr;
};

// ---- the lap display

TEST_F(LapsTest, ATwoLapRaceReadsOneOfTwoThenTwoOfTwoThenFinished) {
  engine.Frame();
  EXPECT_EQ(lapLabel->text, "1/2");
  laps->currentLap = 2;
  engine.Frame();
  EXPECT_EQ(lapLabel->text, "2/2");
  laps->finished = true;
  engine.Frame();
  EXPECT_EQ(lapLabel->text, "Finished");
}

// One row of display settings and tracker state, with the text the label must show after a single
// frame.
struct LapTextCase {
  bool showTotalLaps;
  bool changeWhenFinished;
  int lastLap;
  int currentLap;
  bool finished;
  const char* text;
};

class LapText : public LapsTest, public ::testing::WithParamInterface<LapTextCase> {};

TEST_P(LapText, FollowsTheDisplaysSettings) {
  const LapTextCase& c = GetParam();
  display->showTotalLaps = c.showTotalLaps;
  display->changeWhenFinished = c.changeWhenFinished;
  laps->lastLap = c.lastLap;
  laps->currentLap = c.currentLap;
  laps->finished = c.finished;
  engine.Frame();
  EXPECT_EQ(lapLabel->text, c.text);
}

// With a total of 0 the slash and total are left out, so lap 4 reads "4". With changeWhenFinished
// off, a finished race keeps its figures, so lap 2 of 2 still reads "2/2".
INSTANTIATE_TEST_SUITE_P(
    Settings, LapText,
    ::testing::Values(LapTextCase{false, true, 2, 1, false, "1"},
                      LapTextCase{true, false, 2, 2, true, "2/2"},  // finished, figures kept
                      LapTextCase{false, false, 3, 3, true, "3"},
                      LapTextCase{true, true, 0, 4, false, "4"},  // no last lap
                      LapTextCase{true, true, 12, 10, false, "10/12"}));

// One frame with lastLap at 0 makes the display clear its own showTotalLaps, so setting lastLap
// back to 2 still gives "1" and not "1/2".
TEST_F(LapsTest, ARaceWithoutALastLapDropsTheTotalForGood) {
  laps->lastLap = 0;
  engine.Frame();
  laps->lastLap = 2;
  engine.Frame();
  EXPECT_EQ(lapLabel->text, "1");
  EXPECT_FALSE(display->showTotalLaps);
}

TEST_F(LapsTest, TheFinishedFontSizeChangesOnlyWhenAsked) {
  lapLabel->fontSize = 30;
  display->newFontSize = 18;
  laps->finished = true;
  engine.Frame();
  EXPECT_EQ(lapLabel->fontSize, 30);
  // The race is already finished when this is switched on, so the display must apply the size on
  // later finished frames too, not just at the moment of finishing.
  display->changeFontSize = true;
  engine.Frame();
  EXPECT_EQ(lapLabel->fontSize, 18);
}

TEST_F(LapsTest, ADisplayWithoutTheTrackersComponentsLogsEveryFrameAndLeavesTheLabel) {
  GameObject* bare = engine.CreateObject("Bare");
  // CarLaps alone is not enough: CarPosition is left out on purpose. The message comes once per
  // frame, so three frames give three lines.
  bare->AddComponent<CarLaps>();
  auto* lonely = bare->AddComponent<LapDisplay>();
  Label* other = engine.CreateObject("Other")->AddComponent<Label>();
  other->text = "before";
  lonely->textObj = other;
  std::size_t since = Log::NextLineNumber();
  engine.RunFrames(3);
  EXPECT_EQ(other->text, "before");
  EXPECT_EQ(Log::Count("LapDisplay on Bare needs the tracker", since), 3u);
}

// ---- the final lap

TEST_F(LapsTest, TheFinalLapSoundPlaysOnceHoweverLongTheDisplayReadsTwoOfTwo) {
  AddFinalLap();
  // Collected first, so that its return on the final lap can be seen as a change.
  pickup->OnTriggerEnter(*playerBody);
  laps->currentLap = 2;
  engine.Frame();  // the display turns "2/2"
  engine.Frame();  // the final lap is seen
  // The check further down expects an empty list, so it counts on Heard handing over each sound
  // once.
  std::vector<OneShot> played = Heard(lapAudio);
  ASSERT_EQ(played.size(), 1u);
  // Which of the three clips is played is left open; it just has to be one of them.
  EXPECT_NE(std::find_if(kFinalLap.begin(), kFinalLap.end(),
                         [&](const Asset& a) { return a == played[0].clip; }),
            kFinalLap.end());
  EXPECT_FALSE(Collected());

  // Collected again on the final lap, it is not brought back a second time.
  pickup->OnTriggerEnter(*playerBody);
  engine.RunFrames(120);
  EXPECT_TRUE(Heard(lapAudio).empty());
  EXPECT_TRUE(Collected());
  // This flag is set once the final lap has been seen, and it stays false in the three-lap race
  // below.
  EXPECT_TRUE(lapSound->SecndLap);
}

TEST_F(LapsTest, OnlyTheTextTwoOfTwoMeansTheFinalLap) {
  AddFinalLap();
  pickup->OnTriggerEnter(*playerBody);
  laps->lastLap = 3;
  // The label reads "1/3", "2/3" and "3/3". None of them is "2/2", so even the real last lap
  // brings no sound and no pickup back. Two frames per lap give the display time to write and
  // LapSound time to read.
  for (int lap : {1, 2, 3}) {
    laps->currentLap = lap;
    engine.RunFrames(2);
  }
  EXPECT_TRUE(Heard(lapAudio).empty());
  EXPECT_TRUE(Collected());
  EXPECT_FALSE(lapSound->SecndLap);
}

// ---- the finish

TEST_F(LapsTest, FinishedStartsTheFinishOnceAndStopsTheClock) {
  AddFinish();
  timer->StartNow();
  engine.RunFor(1.0);
  laps->finished = true;
  // One frame for the display to write "Finished" and one for LapFinished to act on it, in case it
  // updates first.
  engine.RunFrames(2);
  EXPECT_TRUE(finished->Finished);
  EXPECT_FALSE(timer->start);
  EXPECT_TRUE(Prefs::HasKey(ProgressKeys::TrialTime));

  // A clock started again is not stopped again: the finish runs once per race.
  timer->StartNow();
  // The label still reads "Finished" during these frames, so a finish that ran on each of them
  // would stop the clock again.
  engine.RunFrames(60);
  EXPECT_TRUE(timer->start);
}

TEST_F(LapsTest, ADisplayThatSaysSomethingElseAtTheEndNeverFinishes) {
  AddFinish();
  // The finish is recognised by the label's text, so another closing word keeps it from starting
  // even though the tracker says the race is over.
  display->changeToText = "Done";
  timer->StartNow();
  laps->finished = true;
  engine.RunFrames(10);
  EXPECT_EQ(lapLabel->text, "Done");
  EXPECT_FALSE(finished->Finished);
  EXPECT_TRUE(timer->start);
}

}  // namespace
}  // namespace cw
