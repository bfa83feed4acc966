#include <gtest/gtest.h>

#include <string>

#include "career/BlinkGlow.h"
#include "career/EnableMissions.h"
#include "career/myDragMission.h"
#include "career/myMission.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The career screen as it ships: twelve missions (three a season, the third the boss), their
// rivals on the ladder map, and three drag missions.
constexpr int kMissions = 12;
const char* const kRivals[kMissions] = {"Rusty Pell", "Nell Sparks", "Dax Brenner", "Mira Kade",
                                        "Tobi Lark",  "Ivo Strand",  "Suki Vane",   "Orrin Holt",
                                        "Zara Flint", "Kip Marlow",  "Lena Vox",    "Baron Cobalt"};

class CareerScreenTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  // Shows the screen and lets the rival nodes' half-second light-up pass.
  void Open() {
    ASSERT_TRUE(engine.LoadSceneNow("Career"));
    engine.RunFor(1.0);
  }
  // What FinishGame leaves after the race against mission `index`'s rival.
  void StoreRace(int index, bool won) {
    Prefs::SetString("WinStatus", won ? "Win" : "Failed");
    if (!won) return;
    Prefs::SetString(kRivals[index], "Win");
    Prefs::SetInt("Mission", Prefs::GetInt("Mission") + 1);
  }
  static std::string TilePath(int index) {
    return "Canvas/Missions/Season" + std::to_string(index / 3 + 1) + "/Mission" +
           std::to_string(index);
  }
  GameObject* Tile(int index) { return engine.FindPath(TilePath(index)); }
  GameObject* Node(int index) {
    return engine.FindPath("Canvas/Map/Group" + std::to_string(index / 3 + 1) + "/Rival" +
                           std::to_string(index));
  }
  bool Open(GameObject* tile) { return tile->GetComponent<Button>()->isEnabled; }
  bool Shown(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    return o && o->activeInHierarchy();
  }
  bool Locked(int i) { return !Open(Tile(i)) && Shown(TilePath(i) + "/Lock"); }
  bool Current(int i) { return Shown(TilePath(i) + "/Current"); }
  bool Won(int i) { return Shown(TilePath(i) + "/Check"); }
  bool Lit(int i) {
    return Node(i)->GetComponent<BlinkGlow>()->isAvailable &&
           Node(i)->FindChild("Glow")->activeSelf();
  }

  // The ladder agrees with the counter: missions up to it open, the one at it current and
  // chosen, its rival the only one lit; rivals before it beaten.
  void ExpectLadderAt(int counter) {
    EXPECT_EQ(Prefs::GetInt("Mission"), counter);
    for (int i = 0; i < kMissions; ++i) {
      SCOPED_TRACE(kRivals[i]);
      EXPECT_EQ(Open(Tile(i)), i <= counter);
      EXPECT_EQ(Locked(i), i > counter);
      EXPECT_EQ(Current(i), i == counter);
      EXPECT_EQ(Won(i), i < counter);
      EXPECT_EQ(Lit(i), i == counter);
      // Waiting rivals cannot be clicked; the one to beat and the beaten ones can.
      EXPECT_EQ(Node(i)->GetComponent<Button>()->isEnabled, i <= counter);
    }
    if (counter < kMissions) {
      const auto* chosen = Tile(counter)->GetComponent<myMission>();
      EXPECT_EQ(GameManager::EnemyName, kRivals[counter]);
      EXPECT_EQ(HandOver::LevelName, chosen->LevelName);
      EXPECT_EQ(GameManager::MissionPrize, chosen->MissionReward);
      EXPECT_EQ(engine.FindPath("Canvas/Reward/Prize")->GetComponent<Label>()->text,
                std::to_string(chosen->MissionReward));
    }
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(CareerScreenTest, AFreshInstallationOpensTheFirstMissionAndLocksTheRest) {
  Prefs::SetInt("SelectedIndex", 2);
  Open();
  ExpectLadderAt(0);
  EXPECT_FALSE(Shown(TilePath(0) + "/Lock"));
  EXPECT_TRUE(Shown(TilePath(0) + "/Emblem"));
  EXPECT_FALSE(Shown(TilePath(1) + "/Emblem"));
  // The first mission chose itself: the race control can be used at once.
  EXPECT_EQ(GameManager::GameType, GameManager::kMission);
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(GameManager::XP, 50);
  EXPECT_EQ(HandOver::LevelName, "Track1");
  EXPECT_EQ(HandOver::PlayerIndex, 2);
  EXPECT_TRUE(Shown("Canvas/Reward"));
  // Only the first season's group is the current one.
  for (int s = 0; s < 4; ++s) {
    auto* group = engine.FindPath("Canvas/Map/Season" + std::to_string(s + 1));
    EXPECT_EQ(group->GetComponent<EnableMissions>()->isAvailable, s == 0);
    EXPECT_EQ(group->GetComponent<Button>()->isEnabled, s == 0);
  }
}

TEST_F(CareerScreenTest, EachWonMissionOpensTheNextAndHandsTheLightOn) {
  Open();
  for (int won = 0; won < 5; ++won) {
    SCOPED_TRACE("after winning mission " + std::to_string(won));
    StoreRace(won, true);
    Open();
    ExpectLadderAt(won + 1);
  }
}

TEST_F(CareerScreenTest, ALostRaceChangesNothingOnTheLadder) {
  Open();
  StoreRace(0, true);
  Open();
  StoreRace(1, false);
  Open();
  EXPECT_EQ(Prefs::GetString("WinStatus"), "Failed");
  ExpectLadderAt(1);
}

TEST_F(CareerScreenTest, BeatingASeasonsBossOpensTheNextSeasonsGroup) {
  Prefs::SetInt("Mission", 0);
  for (int i = 0; i < 3; ++i) StoreRace(i, true);
  Open();
  ExpectLadderAt(3);
  auto* second = engine.FindPath("Canvas/Map/Season2");
  ASSERT_TRUE(second->GetComponent<Button>()->Click());
  EXPECT_TRUE(Shown("Canvas/Map/Group2"));
  EXPECT_FALSE(Shown("Canvas/Map/Group1"));
  // The passed season stays clickable but opens nothing.
  auto* first = engine.FindPath("Canvas/Map/Season1");
  EXPECT_FALSE(first->GetComponent<EnableMissions>()->isAvailable);
  ASSERT_TRUE(first->GetComponent<Button>()->Click());
  EXPECT_FALSE(Shown("Canvas/Map/Group1"));
}

TEST_F(CareerScreenTest, TheRaceControlStartsTheChosenMissionThroughLoading) {
  Open();
  ASSERT_TRUE(Tile(0)->GetComponent<Button>()->Click());
  ASSERT_TRUE(engine.FindPath("Canvas/Reward/Race")->GetComponent<Button>()->Click());
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  for (int i = 0; i < 120 && engine.sceneName() != "Track1"; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Track1");
  EXPECT_EQ(GameManager::EnemyName, "Rusty Pell");
}

TEST_F(CareerScreenTest, DragMissionsRunOnTheirOwnCounter) {
  Prefs::SetInt("Mission", 4);
  Open();
  EXPECT_EQ(Prefs::GetInt("DragMission"), 0);
  auto drag = [&](int i) { return engine.FindPath("Canvas/Drag/Drag" + std::to_string(i)); };
  EXPECT_TRUE(drag(0)->GetComponent<Button>()->isEnabled);
  EXPECT_FALSE(drag(1)->GetComponent<Button>()->isEnabled);
  EXPECT_FALSE(drag(2)->GetComponent<Button>()->isEnabled);
  ASSERT_TRUE(drag(0)->GetComponent<Button>()->Click());
  const auto* chosen = drag(0)->GetComponent<myDragMission>();
  EXPECT_EQ(GameManager::XP, chosen->MissionXP);
  EXPECT_EQ(GameManager::EnemyName, chosen->EnemyName);
  EXPECT_EQ(HandOver::LevelName, chosen->LevelName);
  EXPECT_EQ(engine.FindPath("Canvas/Reward/XP")->GetComponent<Label>()->text,
            std::to_string(chosen->MissionXP));
  // Winning a race moves the mission counter only; the drag strip stays as it was seeded.
  EXPECT_EQ(Prefs::GetInt("Mission"), 4);
}

}  // namespace
}  // namespace cw
