/*
 * Drives whole races through the real engine and checks what the finish leaves on the screen and
 * in the stored progress. Race() sets the static game state, loads a track, steps frames until the
 * finish screen has been up long enough, then copies everything of interest into a plain Finish.
 * The tests look only at that copy, since the engine, the scene and the store are gone by then.
 * Game mode, preferences, random seed and autopilot are shared static state, so they are set
 * before the scene loads and put back or detached afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "packages/racepos/CarPosition.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "race/CarActivator.h"
#include "race/FinishGame.h"
#include "race/RaceCarController.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"
#include "support/MessageProbe.h"

namespace cw {
namespace {

using test_support::MessageProbe;

// In game seconds. At 60 frames a second this is 14400 frames, so the bound of 36000 frames below
// is reached first only if the clock runs slow or stands still.
constexpr double kGameTimeBound = 240.0;
constexpr int kFrameBound = 60 * 600;

// What a whole race left behind once the finish screen had been up for a while.
struct Finish {
  // The defaults are chosen to fail the checks: a race that never gets going keeps the screen
  // shut, the controls on and finishFrame at 0.
  bool screenOpen = false;
  bool hudHidden = false;
  bool won = false;
  bool lost = false;
  int positionAtFinish = -1;  // the tracker's, counted from 0
  std::uint64_t finishFrame = 0;
  bool playerControl = true;
  bool rivalControl = true;
  std::size_t banners = 0;
  std::string winStatus, winRecord, title, coins, xp;
  // Kept beside winRecord because a loss must leave no key at all, which the text alone would not
  // prove.
  bool hasWinRecord = false;
  int mission = 0, money = 0, experience = 0, missionTime = 0;
  bool bossAfter = false;

  // Compares every member, so a field added here joins the same-seed test without further work.
  bool operator==(const Finish&) const = default;
};

struct RaceCase {
  const char* track;
  // The rival, given the player's top speed + 5 at the start, wins these races; held to 60 %
  // of that once the race is on, it lets the player win.
  bool slowRival;
};

// A boss mission against "Razor" on every track, the player's car under the autopilot, from
// the loading of the scene until the finish screen has been up for two seconds.
class RaceFinishTest : public test_support::GameTest,
                       public ::testing::WithParamInterface<RaceCase> {
 protected:
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    MessageProbe::Register();
  }
  // Both values are static and outlive a test, which is why TearDown has to put them back.
  void SetUp() override {
    GameTest::SetUp();
    CarActivator::PlayerIndex = 2;
    AIDriver::autopilot = true;
  }
  void TearDown() override {
    AIDriver::autopilot = false;
    CarActivator::PlayerIndex = 0;
    GameTest::TearDown();
  }

  // Returns a default Finish, with finishFrame 0, when the scene lacks a needed object; the
  // failure is recorded here already.
  static Finish Race(const std::string& scene, bool slowRival = false) {
    Finish out;
    // The reset comes before the assignments, so none of them is undone. A win clears isBoss, so a
    // second race in the same test depends on its being set again.
    GameManager::ResetForNewLaunch();
    GameManager::GameType = GameManager::kMission;
    GameManager::EnemyName = "Razor";
    GameManager::isBoss = true;
    GameManager::MissionPrize = 500;
    GameManager::XP = 50;
    CarActivator::PlayerIndex = 2;
    Random::InitState(7);
    // A new store for each race makes the expected totals exact: money goes from nothing to 500.
    // Prefs only points at it, so every way out must call Prefs::Use(nullptr) before the store
    // dies.
    auto store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt(ProgressKeys::Mission, 2);
    Prefs::SetString(ProgressKeys::InstructionShown, "Done");  // a later race: no help screen
    SceneLoader loader({CW_BUILTIN_ASSETS});
    // Declared after the loader and the store, so it is destroyed before both.
    Engine engine;
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
    // The scene's own interstitial object, with a probe beside its AdManager to count the
    // requests.
    GameObject* adObject = engine.Find("Interstitial Ad");
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(adObject, nullptr) << scene << " has no \"Interstitial Ad\"";
    if (!adObject) adObject = engine.CreateObject("Interstitial Ad");
    auto* ad = adObject->AddComponent<MessageProbe>();
    GameObject* player = engine.FindWithTag("Player");
    GameObject* rival = engine.FindWithTag("Enemy");
    GameObject* menu = engine.FindPath("Canvas/Finish");
    auto* timer = engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>();
    auto* finish = engine.FindPath("Main Camera")->GetComponent<FinishGame>();
    if (!player || !rival || !menu || !finish) {
      ADD_FAILURE() << scene << " lacks a car, the finish screen or the finish";
      Prefs::Use(nullptr);
      return out;
    }
    // Doubles as the mark for "screen not seen yet". If the screen opens at 95.0 s, this becomes
    // 97.0 and the equality test below no longer holds, so the deadline is set once.
    double closeAt = kGameTimeBound;
    bool started = false;
    // Bounded in frames too: a race that froze its clock must end the test, not hang it.
    for (int frame = 0; engine.time() < closeAt && frame < kFrameBound; ++frame) {
      engine.Frame();
      // Must run before started is updated: only on the first frame of the running clock is
      // started still false, so the factor is applied once. A rival at 55 drops to 33.
      if (timer->start && !started && slowRival)
        rival->GetComponent<RaceCarController>()->maxspeed *= 0.6f;
      started |= timer->start;
      // The finish is the clock stopping after it has run; a clock still waiting for the go does
      // not count. The position is read on that same frame, before the cars roll on.
      if (started && !timer->start && out.finishFrame == 0) {
        out.finishFrame = engine.frameCount();
        out.positionAtFinish = player->GetComponent<CarPosition>()->position;
      }
      if (menu->activeSelf() && closeAt == kGameTimeBound) closeAt = engine.time() + 2.0;
    }
    out.screenOpen = menu->activeSelf();
    out.hudHidden = !engine.FindPath("Canvas/TopBar")->activeSelf() &&
                    !engine.FindPath("Canvas/Controls")->activeSelf();
    out.won = finish->Win;
    out.lost = finish->lose;
    out.playerControl = player->GetComponent<RaceCarController>()->canControl;
    out.rivalControl = rival->GetComponent<RaceCarController>()->canControl;
    out.banners = ad->banners.size();
    out.winStatus = Prefs::GetString(ProgressKeys::WinStatus);
    out.hasWinRecord = Prefs::HasKey("Razor");
    out.winRecord = Prefs::GetString("Razor");
    out.mission = Prefs::GetInt(ProgressKeys::Mission);
    out.money = Prefs::GetInt(ProgressKeys::Money);
    out.experience = Prefs::GetInt(ProgressKeys::XP);
    out.missionTime = Prefs::GetInt(ProgressKeys::MissionTime);
    out.bossAfter = GameManager::isBoss;
    out.title = engine.FindPath("Canvas/Finish/Title")->GetComponent<Label>()->text;
    out.coins = engine.FindPath("Canvas/Finish/Coins")->GetComponent<Label>()->text;
    out.xp = engine.FindPath("Canvas/Finish/XPValue")->GetComponent<Label>()->text;
    // The results are copies by now, so they survive the store.
    Prefs::Use(nullptr);
    return out;
  }
};

TEST_P(RaceFinishTest, EndsOnTheFinishScreenWithTheResultStored) {
  Finish f = Race(GetParam().track, GetParam().slowRival);
  // Positions count from 0, so the leader prints as 1 and a race that never finished prints as 0.
  std::printf("[ finish   ] %s%s: %s from position %d at frame %llu\n", GetParam().track,
              GetParam().slowRival ? " (slow rival)" : "", f.won ? "won" : "lost",
              f.positionAtFinish + 1, static_cast<unsigned long long>(f.finishFrame));
  ASSERT_NE(f.finishFrame, 0u) << "the player never finished";
  EXPECT_TRUE(f.screenOpen);
  EXPECT_TRUE(f.hudHidden);
  EXPECT_EQ(f.banners, 1u);
  EXPECT_FALSE(f.playerControl);
  EXPECT_FALSE(f.rivalControl);
  EXPECT_NE(f.won, f.lost);
  EXPECT_EQ(f.won, f.positionAtFinish == 0);
  EXPECT_GT(f.missionTime, 0);
  // Only the slowed rival fixes the winner; in the other cases either result passes if all its
  // traces agree.
  if (GetParam().slowRival) {
    EXPECT_TRUE(f.won);
  }
  // The mission was stored as 2 before the race, so a win moves it to 3 and a loss leaves it.
  if (f.won) {
    EXPECT_EQ(f.winStatus, "Win");
    EXPECT_EQ(f.winRecord, "Win");
    EXPECT_EQ(f.mission, 3);
    EXPECT_EQ(f.money, 500);
    EXPECT_EQ(f.experience, 50);
    EXPECT_FALSE(f.bossAfter);
    EXPECT_EQ(f.title, "You Win");
    EXPECT_EQ(f.coins, "500");
    EXPECT_EQ(f.xp, "50");
  } else {
    EXPECT_EQ(f.winStatus, "Failed");
    EXPECT_FALSE(f.hasWinRecord);
    EXPECT_EQ(f.mission, 2);
    EXPECT_EQ(f.money, 0);
    EXPECT_EQ(f.experience, 0);
    EXPECT_TRUE(f.bossAfter);
    EXPECT_EQ(f.title, "Failed");
    EXPECT_EQ(f.coins, "00000");
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, RaceFinishTest,
                         ::testing::Values(RaceCase{"Track1", false}, RaceCase{"NewLevel", false},
                                           RaceCase{"Dunes", false}, RaceCase{"Level", false},
                                           RaceCase{"Track1", true}, RaceCase{"NewLevel", true},
                                           RaceCase{"Dunes", true}, RaceCase{"Level", true}),
                         [](const ::testing::TestParamInfo<RaceCase>& p) {
                           // Test names must be unique, and each track appears twice: "Track1" and
                           // "Track1SlowRival".
                           return std::string(p.param.track) +
                                  (p.param.slowRival ? "SlowRival" : "");
                         });

TEST_F(RaceFinishTest, TheSameSeedFinishesTheSameWayTwice) {
  Finish first = Race("Level", true);
  Finish second = Race("Level", true);
  // Two races that both never finished would also compare equal, so that case is ruled out first.
  EXPECT_NE(first.finishFrame, 0u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace cw
