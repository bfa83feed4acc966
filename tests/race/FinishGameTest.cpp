/*
 * Runs the end of a race in a scene built in code and checks what it stores, shows and sends, and
 * at what time. When the lap display reads "Finished", LapFinished starts the sequence in
 * FinishGame, which stops the clock, settles the result and prize from the mode and position
 * label, opens the finish screen and later cuts off control. Tests set the mode and labels first,
 * then call CrossTheLine and RunUntilTheScreenOpens. Session values and preferences are shared
 * statics, so SetUp writes its own starting amounts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "race/FinishGame.h"
#include "race/LapFinished.h"
#include "race/PauseButton.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "state/Wallet.h"
#include "support/GameTest.h"
#include "support/MessageProbe.h"

namespace cw {
namespace {

using test_support::MessageProbe;

// One step at 60 frames a second. Waits end on a frame, so measured delays are allowed to be off
// by this much.
constexpr double kFrame = 1.0 / 60.0;

// Where the player car's recovery component would be: the finish finds it by its registered
// name only. A stand-in answers to that name until the real class is registered.
class RecoveryStandIn : public Component {};

Component* AddRecovery(GameObject* car) {
  const TypeInfo* type = TypeRegistry::Find("CarResetAndWrongWay");
  if (!type) type = &TypeRegistry::Add<RecoveryStandIn>("CarResetAndWrongWay");
  return car->AddComponent(TypeRegistry::Create(*type));
}

// The finish on a race built in code: the HUD, the finish screen, both cars, the ad object
// and the lap logic that starts the finish when the lap display reads "Finished".
class FinishGameTest : public test_support::GameTest {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    MessageProbe::Register();
  }

  void SetUp() override {
    GameTest::SetUp();
    GameObject* canvas = engine.CreateObject("Canvas");
    topBar = engine.CreateObject("TopBar", canvas);
    GameObject* clock = engine.CreateObject("Clock", topBar);
    clockLabel = clock->AddComponent<Label>();
    timer = clock->AddComponent<RaceTimer>();
    timer->myTimerLabel = clockLabel;
    position = AddLabel("Position", topBar, "1");
    lap = AddLabel("Lap", topBar, "2/2");
    controls = engine.CreateObject("Controls", canvas);
    finishMenu = engine.CreateObject("Finish", canvas);
    // Must begin hidden, because the tests take its becoming active as the moment the finish
    // screen opens.
    finishMenu->SetActive(false);
    // These starting texts double as markers: where the finish writes nothing, as in a time trial,
    // the cases expect "RACE OVER", "coins" and "xp" to be still there.
    title = AddLabel("Title", finishMenu, "RACE OVER");
    coins = AddLabel("Coins", finishMenu, "coins");
    xp = AddLabel("XPValue", finishMenu, "xp");
    time = AddLabel("TimeValue", finishMenu, "time");

    player = engine.CreateObject("Player car");
    player->SetTag("Player");
    playerProbe = player->AddComponent<MessageProbe>();
    GameObject* waypoints = engine.CreateObject("WayPoint Container");
    engine.CreateObject("Waypoint", waypoints)->transform().SetPosition({0, 0, 50});
    recovery = AddRecovery(player);
    GameObject* rival = engine.CreateObject("Rival car");
    rival->SetTag("Enemy");
    rivalProbe = rival->AddComponent<MessageProbe>();
    // Not assigned to the finish below. Destroying this object before the race is how a test makes
    // the finish report that it has no ad.
    adProbe = engine.CreateObject("Interstitial Ad")->AddComponent<MessageProbe>();

    GameObject* camera = engine.CreateObject("Main Camera");
    finish = camera->AddComponent<FinishGame>();
    finish->TimerUI = clockLabel;
    finish->TimerObj = timer;
    finish->PositionLabel = position;
    finish->FinishMenu = finishMenu;
    finish->FinishLabel = title;
    finish->FinishCoins = coins;
    finish->XPLabel = xp;
    // These are hidden when the finish screen opens.
    finish->Contents = {topBar, controls};
    finish->FinishTime = time;
    lapFinished = engine.CreateObject("Lap Logic")->AddComponent<LapFinished>();
    // The lap logic reaches the finish through this object, so it has to be the one that carries
    // FinishGame.
    lapFinished->FollowCam = camera;
    lapFinished->myLabel = lap;

    // The starting point for the expected sums: a win takes money from 1000 to 1900 and experience
    // from 300 to 420, and a boss win takes the mission from 4 to 5. The win record is stored
    // under the rival's name, hence the key "Razor".
    GameManager::EnemyName = "Razor";
    GameManager::MissionPrize = 900;
    GameManager::XP = 120;
    Prefs::SetInt(ProgressKeys::Mission, 4);
    Prefs::SetInt(ProgressKeys::Money, 1000);
    Prefs::SetInt(ProgressKeys::XP, 300);
  }

  void TearDown() override {
    AudioSource::SetGlobalPause(false);  // process-wide; a pause test must not leave it on
    GameTest::TearDown();
  }

  Label* AddLabel(const char* name, GameObject* parent, const char* text) {
    Label* label = engine.CreateObject(name, parent)->AddComponent<Label>();
    label->text = text;
    return label;
  }

  // Races for `seconds` on the clock, then crosses the line: the frame after the lap display
  // turns, the finish has begun. Returns the game-clock time of that frame.
  double CrossTheLine(double seconds = 2.0) {
    engine.Frame();  // everything starts
    timer->StartNow();
    engine.RunFor(seconds);
    lap->text = "Finished";
    // The lap logic sees the text and starts the finish within this frame, so the returned time is
    // the zero from which screen delays are measured.
    engine.Frame();
    return engine.time();
  }

  // Frames until the finish screen is up (at most `limit`); the game-clock time it opened.
  double RunUntilTheScreenOpens(int limit = 600) {
    // The screen is tested before a frame is run, so one that opened on the crossing frame gives
    // that same time and a delay of exactly 0.
    for (int i = 0; i < limit && !finishMenu->activeSelf(); ++i) engine.Frame();
    // Game time is not negative, so -1 marks a screen that stayed shut for the whole limit.
    return finishMenu->activeSelf() ? engine.time() : -1.0;
  }

  std::set<std::string> StoredKeys() const {
    // Only the keys are kept, so a comparison catches an extra entry as well as a missing one,
    // whatever the values are.
    std::set<std::string> keys;
    for (const SettingsStore::Entry& e : store->Dump()) keys.insert(e.key);
    return keys;
  }

  Engine engine;
  GameObject* topBar = nullptr;
  GameObject* controls = nullptr;
  GameObject* finishMenu = nullptr;
  GameObject* player = nullptr;
  Label* clockLabel = nullptr;
  Label* position = nullptr;
  Label* lap = nullptr;
  Label* title = nullptr;
  Label* coins = nullptr;
  Label* xp = nullptr;
  Label* time = nullptr;
  RaceTimer* timer = nullptr;
  Component* recovery = nullptr;
  MessageProbe* playerProbe = nullptr;
  MessageProbe* rivalProbe = nullptr;
  MessageProbe* adProbe = nullptr;
  FinishGame* finish = nullptr;
  LapFinished* lapFinished = nullptr;
};

// ---- the result and the prize, per race mode

struct OutcomeCase {
  const char* name;
  const char* mode;
  bool boss;
  // The text of the position display and not a number: the finish compares it as text.
  const char* position;
  const char* winStatus;  // nullptr: not stored
  // Whether "Win" is expected under the rival's name, which happens for missions but not for quick
  // races.
  bool winRecord;
  // Starts at 4 and becomes 5 only when a boss mission is won.
  int missionAfter;
  // Also the expected value of FinishGame's Win flag, so in these cases winning and being paid go
  // together.
  bool paid;
  bool bossAfter;
  const char* title;
  const char* coins;
  const char* xp;
  // Seconds of game time from crossing the line to the open screen: a win waits 0.32, while a loss
  // or a race without a result opens it at once.
  double screenDelay;
};

class FinishOutcome : public FinishGameTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(FinishOutcome, RecordsPaysAndShowsWhatTheModeAndPositionSay) {
  const OutcomeCase& c = GetParam();
  // Mode, boss flag and position have to be in place before the line is crossed, because a screen
  // without a delay is already filled in on that frame.
  GameManager::GameType = c.mode;
  GameManager::isBoss = c.boss;
  position->text = c.position;
  double crossed = CrossTheLine();
  double opened = RunUntilTheScreenOpens();

  EXPECT_NEAR(opened - crossed, c.screenDelay, kFrame + 1e-6);
  EXPECT_FALSE(timer->start);
  EXPECT_EQ(finish->Win, c.paid);
  // Without a stored status neither flag is expected, so a time trial ends as neither won nor
  // lost.
  EXPECT_EQ(finish->lose, c.winStatus && std::string(c.winStatus) == "Failed");
  if (c.winStatus) {
    EXPECT_EQ(Prefs::GetString(ProgressKeys::WinStatus), c.winStatus);
  } else {
    EXPECT_FALSE(Prefs::HasKey(ProgressKeys::WinStatus));
  }
  EXPECT_EQ(Prefs::HasKey("Razor"), c.winRecord);
  if (c.winRecord) {
    EXPECT_EQ(Prefs::GetString("Razor"), "Win");
  }
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Mission), c.missionAfter);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), c.paid ? 1900 : 1000);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::XP), c.paid ? 420 : 300);
  EXPECT_EQ(GameManager::isBoss, c.bossAfter);
  EXPECT_EQ(title->text, c.title);
  EXPECT_EQ(coins->text, c.coins);
  EXPECT_EQ(xp->text, c.xp);

  // Nothing is stored beyond the result, the win record and the clock's own time.
  std::set<std::string> expected = {
      ProgressKeys::Mission, ProgressKeys::Money, ProgressKeys::XP,
      GameManager::IsContest() ? ProgressKeys::MissionTime : ProgressKeys::TrialTime};
  if (c.winStatus) expected.insert(ProgressKeys::WinStatus);
  if (c.winRecord) expected.insert("Razor");
  // The three amounts are expected in each case because SetUp stored them. The clock adds one key
  // of its own, MissionTime for a contest and TrialTime otherwise.
  EXPECT_EQ(StoredKeys(), expected);
}

// Won missions differ by the boss flag: with it the mission goes from 4 to 5 and the flag is
// cleared, without it the mission stays at 4. A loss writes "00000" for the coins but leaves the
// experience label alone, so "xp" remains.
INSTANTIATE_TEST_SUITE_P(
    Modes, FinishOutcome,
    ::testing::Values(OutcomeCase{"WonBossMission", "Mission", true, "1", "Win", true, 5, true,
                                  false, "You Win", "900", "120", 0.32},
                      OutcomeCase{"WonLadderMission", "Mission", false, "1", "Win", true, 4, true,
                                  false, "You Win", "900", "120", 0.32},
                      OutcomeCase{"LostMission", "Mission", true, "2", "Failed", false, 4, false,
                                  true, "Failed", "00000", "xp", 0.0},
                      // "Multiplayer" pays but leaves the ladder alone, whatever rival and boss
                      // flag an earlier mission left in the session.
                      OutcomeCase{"WonQuickRace", "Multiplayer", true, "1", "Win", false, 4, true,
                                  true, "You Win", "900", "120", 0.32},
                      OutcomeCase{"LostQuickRace", "Multiplayer", false, "3", "Failed", false, 4,
                                  false, false, "Failed", "00000", "xp", 0.0},
                      OutcomeCase{"TimeTrial", "TimeTrial", true, "1", nullptr, false, 4, false,
                                  true, "RACE OVER", "coins", "xp", 0.0},
                      OutcomeCase{"NoMode", "", false, "1", nullptr, false, 4, false, false,
                                  "RACE OVER", "coins", "xp", 0.0},
                      // Only the plain number wins: a display set to show "1st" never does.
                      OutcomeCase{"OrdinalPosition", "Mission", false, "1st", "Failed", false, 4,
                                  false, false, "Failed", "00000", "xp", 0.0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& p) { return p.param.name; });

TEST_F(FinishGameTest, ASessionXpOfZeroPaysCreditsAndNoExperience) {
  GameManager::GameType = GameManager::kMission;
  // Adding 0 leaves the stored 300 as it was, yet the label is still written and shows "0" instead
  // of its starting text.
  GameManager::XP = 0;
  CrossTheLine();
  RunUntilTheScreenOpens();
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), 1900);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::XP), 300);
  EXPECT_EQ(xp->text, "0");
}

TEST_F(FinishGameTest, ThePrizeIsPaidOnceHoweverOftenTheFinishIsReached) {
  GameManager::GameType = GameManager::kMission;
  GameManager::isBoss = true;
  CrossTheLine();
  RunUntilTheScreenOpens();
  std::size_t since = Log::NextLineNumber();
  // The trigger fired again (its flag put back) and the sequence started by hand.
  lapFinished->Finished = false;
  // The display still reads "Finished", so with the flag cleared the lap logic starts the sequence
  // again on this frame.
  engine.Frame();
  EXPECT_TRUE(lapFinished->Finished);
  GameManager::isBoss = true;  // a boss race chosen afresh cannot advance twice either
  // Starts the sequence past the lap logic and its flag, so that the finish itself has to refuse.
  lapFinished->StartRoutine(finish->FinishIt());
  // Outlasts both the 0.32 s before the screen and the 1.2 s before the cut-off, so a repeated run
  // would have had time to pay and send again.
  engine.RunFor(3.0);

  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), 1900);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::XP), 420);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Mission), 5);
  EXPECT_EQ(adProbe->banners.size(), 1u);
  EXPECT_EQ(playerProbe->disables.size(), 1u);
  EXPECT_EQ(rivalProbe->disables.size(), 1u);
  // One refusal for each of the two attempts above.
  EXPECT_EQ(Log::Count("the race has finished already", since), 2u);
}

TEST_F(FinishGameTest, TheSumsHoldAtTheEndsOfTheRangeInsteadOfWrapping) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  GameManager::GameType = GameManager::kMission;
  GameManager::isBoss = true;
  // Each sum would leave the range: the money by 890 with the prize of 900, the experience by 95
  // with -100, and the mission by one for the boss win. All three must stop at the end they would
  // pass.
  Prefs::SetInt(ProgressKeys::Money, kMax - 10);
  Prefs::SetInt(ProgressKeys::XP, kMin + 5);
  Prefs::SetInt(ProgressKeys::Mission, kMax);
  GameManager::XP = -100;  // a scene may write anything
  CrossTheLine();
  RunUntilTheScreenOpens();
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), kMax);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::XP), kMin);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Mission), kMax);

  EXPECT_EQ(Wallet::Add(kMax, kMax), kMax);
  EXPECT_EQ(Wallet::Add(kMin, -1), kMin);
  // The two ends add up to -1, which is in range and must come out exact; only a sum that leaves
  // the range is held.
  EXPECT_EQ(Wallet::Add(kMax, kMin), -1);
  EXPECT_EQ(Wallet::Add(2000, 900), 2900);
}

// What a won race adds to the stored balance and experience, whatever the saved game held
// and whatever prize the scene wrote: held at the ends of the range, and the loss logged.
struct PrizeSum {
  // Used for both the money and the experience, as is the amount below, so a single case checks
  // the two sums together.
  std::int32_t stored;
  std::int32_t amount;
  std::int32_t after;
  // True when the sum would leave the range, and then one log line is expected for each of the two
  // values.
  bool held;
};

class PrizeSumTest : public FinishGameTest, public ::testing::WithParamInterface<PrizeSum> {};

TEST_P(PrizeSumTest, ThePrizeAndExperienceAddWithoutWrapping) {
  const PrizeSum c = GetParam();
  GameManager::GameType = GameManager::kMission;
  Prefs::SetInt(ProgressKeys::Money, c.stored);
  Prefs::SetInt(ProgressKeys::XP, c.stored);
  GameManager::MissionPrize = c.amount;
  GameManager::XP = c.amount;
  std::size_t since = Log::NextLineNumber();
  CrossTheLine();
  RunUntilTheScreenOpens();
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), c.after);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::XP), c.after);
  // The line names the value that was kept, so it is built from the expected result. For a sum
  // that fits, the same text must not appear at all.
  EXPECT_EQ(Log::Count("Money held at " + std::to_string(c.after), since), c.held ? 1u : 0u);
  EXPECT_EQ(Log::Count("XP held at " + std::to_string(c.after), since), c.held ? 1u : 0u);
}

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

// 500 on top of kTop - 10 would go 490 too far, so it is held. Adding to a negative balance stays
// exact: -300 and 500 make 200. A prize as large as kTop is held too once 1000 is stored already.
INSTANTIATE_TEST_SUITE_P(
    StoredAndPaid, PrizeSumTest,
    ::testing::Values(PrizeSum{kTop, 500, kTop, true}, PrizeSum{kTop - 10, 500, kTop, true},
                      PrizeSum{kBottom, 500, kBottom + 500, false}, PrizeSum{-300, 500, 200, false},
                      PrizeSum{1000, kTop, kTop, true}, PrizeSum{1000, 500, 1500, false}));

// ---- the finish screen and the cut-off

TEST_F(FinishGameTest, TheScreenReplacesTheHudWithTheTimeAndAnInterstitial) {
  GameManager::GameType = GameManager::kMultiplayer;
  position->text = "2";
  CrossTheLine(83.5);
  // No wait is needed: second place is a loss, and a loss opens the screen on the crossing frame.
  EXPECT_TRUE(finishMenu->activeSelf());
  EXPECT_FALSE(topBar->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  // 83.5 s is one minute and 23.5 s. Only the first five characters are compared, because the
  // fraction depends on the frame in which the clock stops.
  EXPECT_EQ(clockLabel->text.substr(0, 5), "01:23");
  EXPECT_EQ(time->text, clockLabel->text);
  ASSERT_EQ(adProbe->banners.size(), 1u);
  EXPECT_FALSE(recovery->enabled());
  // The finish must leave time running, since the cut-off that follows waits on the game clock.
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

struct CutOffCase {
  const char* name;
  const char* mode;
  const char* position;
  // The player's car is stopped in each of these cases; the rival's only in a contest, that is a
  // mission or a quick race.
  bool rivalStopped;
};

class ControlCutOff : public FinishGameTest, public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(ControlCutOff, ComesOnePointTwoSecondsAfterTheScreenOpens) {
  GameManager::GameType = GetParam().mode;
  position->text = GetParam().position;
  CrossTheLine();
  double opened = RunUntilTheScreenOpens();
  // Closes in on the moment from both sides: nothing two frames before 1.2 s, and the message by
  // two frames after it.
  engine.RunFor(1.2 - 2 * kFrame);
  EXPECT_TRUE(playerProbe->disables.empty());
  engine.RunFor(4 * kFrame);
  ASSERT_EQ(playerProbe->disables.size(), 1u);
  // The probe notes the game time of each message, so the first entry minus the opening time is
  // the delay.
  EXPECT_NEAR(playerProbe->disables[0] - opened, 1.2, kFrame + 1e-6);
  EXPECT_EQ(rivalProbe->disables.size(), GetParam().rivalStopped ? 1u : 0u);
  if (GetParam().rivalStopped) {
    // Exactly equal, with no tolerance, because both cars have to be told in the same frame.
    EXPECT_EQ(rivalProbe->disables[0], playerProbe->disables[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ControlCutOff,
                         ::testing::Values(CutOffCase{"WonMission", "Mission", "1", true},
                                           CutOffCase{"LostQuickRace", "Multiplayer", "2", true},
                                           CutOffCase{"TimeTrial", "TimeTrial", "1", false},
                                           CutOffCase{"NoMode", "", "1", false}),
                         [](const ::testing::TestParamInfo<CutOffCase>& p) {
                           return p.param.name;
                         });

TEST_F(FinishGameTest, ATimeScaleOfZeroHoldsTheCutOffAndTheWinScreen) {
  GameManager::GameType = GameManager::kMission;
  CrossTheLine();
  engine.SetTimeScale(0.0f);
  // Far more frames than the 0.32 s win delay needs, so a wait that counted frames or real time
  // would have opened the screen.
  engine.RunFrames(600);
  EXPECT_FALSE(finishMenu->activeSelf());
  engine.SetTimeScale(1.0f);
  double opened = RunUntilTheScreenOpens();
  ASSERT_GT(opened, 0.0);
  // Stops halfway: 0.6 s have run before the halt and 0.6 s remain after it, so the message must
  // still come 1.2 s of game time after the opening.
  engine.RunFor(0.6);
  engine.SetTimeScale(0.0f);
  engine.RunFrames(600);
  EXPECT_TRUE(playerProbe->disables.empty());
  engine.SetTimeScale(1.0f);
  engine.RunFor(0.6 + 2 * kFrame);
  ASSERT_EQ(playerProbe->disables.size(), 1u);
  EXPECT_NEAR(playerProbe->disables[0] - opened, 1.2, kFrame + 1e-6);
}

TEST_F(FinishGameTest, PausingBeforeTheWinScreenOpensHoldsItUntilResumed) {
  GameManager::GameType = GameManager::kMission;
  GameObject* pauseObject = engine.CreateObject("Pause", topBar);
  Button* pause = pauseObject->AddComponent<Button>();
  auto* pauseButton = pauseObject->AddComponent<PauseButton>();
  GameObject* menu = engine.CreateObject("PauseMenu");
  menu->SetActive(false);
  GameObject* resumeObject = engine.CreateObject("Resume", menu);
  Button* resume = resumeObject->AddComponent<Button>();
  auto* resumeButton = resumeObject->AddComponent<PauseButton>();
  // Both buttons use the same component, and this flag turns the second one into the resume
  // button.
  resumeButton->isResume = true;
  for (PauseButton* b : {pauseButton, resumeButton}) {
    b->TopBar = topBar;
    b->Controls = controls;
    b->PauseMenu = menu;
  }
  double crossed = CrossTheLine();
  // Clicked on the crossing frame itself, while the 0.32 s before the win screen are still
  // running.
  ASSERT_TRUE(pause->Click());
  engine.RunFrames(300);
  EXPECT_FALSE(finishMenu->activeSelf());
  ASSERT_TRUE(resume->Click());
  double opened = RunUntilTheScreenOpens();
  // Game time stood still during the 300 paused frames, so the delay comes out as if there had
  // been no pause.
  EXPECT_NEAR(opened - crossed, FinishGame::kWinScreenDelay, kFrame + 1e-6);
  // The screen hides the bar the resume brought back.
  EXPECT_FALSE(topBar->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
}

// ---- when the scene lacks something

TEST_F(FinishGameTest, AnAdObjectNobodyAnswersOnLogsTheNoReceiverLineAndTheScreenOpens) {
  GameManager::GameType = GameManager::kMission;
  // Removes the component and leaves its object, so the finish still finds the ad object but
  // nothing on it answers ShowBanner.
  engine.Destroy(adProbe);
  std::size_t since = Log::NextLineNumber();
  CrossTheLine();
  RunUntilTheScreenOpens();
  // Goes past the 1.2 s cut-off to show that the rest of the sequence still runs after the
  // unanswered message.
  engine.RunFor(1.3);
  EXPECT_TRUE(finishMenu->activeSelf());
  EXPECT_EQ(Log::Count("SendMessage ShowBanner has no receiver!", since), 1u);
  EXPECT_EQ(playerProbe->disables.size(), 1u);
}

TEST_F(FinishGameTest, WithoutAnAdObjectTheScreenStillOpensAndTheGapIsLogged) {
  GameManager::GameType = GameManager::kMission;
  // Here the whole object goes, so the finish has nothing to send to and logs the gap instead of a
  // message without a receiver.
  engine.Destroy(adProbe->gameObject());
  std::size_t since = Log::NextLineNumber();
  CrossTheLine();
  RunUntilTheScreenOpens();
  engine.RunFor(1.3);
  EXPECT_TRUE(finishMenu->activeSelf());
  EXPECT_EQ(Log::Count("FinishGame on Main Camera has no fullScreenAd", since), 1u);
  EXPECT_EQ(playerProbe->disables.size(), 1u);
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::Money), 1900);
}

TEST_F(FinishGameTest, ACarWithoutARecoveryComponentFinishesWithoutComplaint) {
  GameManager::GameType = GameManager::kMission;
  // Destroyed before the first frame, so the finish looks for the component by name and finds none
  // on the car.
  engine.Destroy(recovery);
  std::size_t since = Log::NextLineNumber();
  CrossTheLine();
  RunUntilTheScreenOpens();
  // Counts error lines of whatever wording, since a car without recovery is an allowed state and
  // must not be reported.
  EXPECT_EQ(Log::Count("[error]", since), 0u);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::WinStatus), "Win");
}

}  // namespace
}  // namespace cw
