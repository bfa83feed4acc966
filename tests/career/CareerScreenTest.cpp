#include <gtest/gtest.h>

#include <set>
#include <string>

#include "career/BlinkGlow.h"
#include "career/CurrentMission.h"
#include "career/EnableMissions.h"
#include "career/LoadMissionData.h"
#include "career/RaceButton.h"
#include "career/myDragMission.h"
#include "career/myMission.h"
#include "platform/components/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "race/MissionGUI.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The career screen as it ships: four seasons of three rivals, the third each season's boss;
// on the ladder each season is a group, in the list each season has its final against the boss;
// three drag missions on a tab of their own.
constexpr int kSeasons = 4, kRivals = 12;
const char* const kNames[kRivals] = {"Rusty Pell", "Nell Sparks", "Dax Brenner", "Mira Kade",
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
  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Shown(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    return o && o->activeInHierarchy();
  }
  bool Click(const std::string& path) {
    GameObject* o = At(path);
    return o && o->GetComponent<Button>()->Click();
  }
  static std::string Group(int season) { return "Canvas/Map/Season" + std::to_string(season + 1); }
  static std::string Node(int rival) {
    return "Canvas/Map/Group" + std::to_string(rival / 3 + 1) + "/Rival" + std::to_string(rival);
  }
  static std::string Briefing(int season) {
    return "Canvas/Map/Briefing" + std::to_string(season + 1);
  }
  bool Lit(int rival) { return At(Node(rival))->GetComponent<BlinkGlow>()->isAvailable; }
  bool Opens(int season) { return At(Group(season))->GetComponent<EnableMissions>()->isAvailable; }

  // A ladder race as a player starts it: the group opened, the rival chosen, Race pressed.
  void RaceOnTheLadder(int rival) {
    const int season = rival / 3;
    ASSERT_TRUE(Click(Group(season))) << kNames[rival];
    ASSERT_TRUE(Shown(Briefing(season)));
    ASSERT_TRUE(Click(Node(rival)));
    ASSERT_TRUE(Click(Briefing(season) + "/Detail/Race"));
  }
  // What the race finish stores for a won race of the session chosen.
  static void FinishWon() {
    Prefs::SetString("WinStatus", "Win");
    if (GameManager::GameType != GameManager::kMission) return;
    Prefs::SetString(GameManager::EnemyName, "Win");
    if (!GameManager::isBoss) return;
    Prefs::SetInt("Mission", Prefs::GetInt("Mission") + 1);
    GameManager::isBoss = false;
  }
  void WinOnTheLadder(int rival) {
    RaceOnTheLadder(rival);
    FinishWon();
    Open();
  }

  // The ladder agrees with the stored progress: the season at the counter is the one group
  // that opens, its rival to beat the one lit; the list's page is that season's final.
  void ExpectSeason(int season, int toBeat) {
    EXPECT_EQ(Prefs::GetInt("Mission"), season);
    for (int s = 0; s < kSeasons; ++s) {
      SCOPED_TRACE("season " + std::to_string(s + 1));
      EXPECT_EQ(Opens(s), s == season);
      EXPECT_EQ(At(Group(s))->GetComponent<Button>()->isEnabled, s <= season);
    }
    for (int r = 0; r < kRivals; ++r) {
      SCOPED_TRACE(kNames[r]);
      EXPECT_EQ(Lit(r), r == toBeat);
      // Waiting rivals cannot be clicked; the one to beat and the beaten ones can.
      EXPECT_EQ(At(Node(r))->GetComponent<Button>()->isEnabled, r <= toBeat);
    }
    if (season < kSeasons) {
      const std::string page = "Canvas/Missions/Season" + std::to_string(season + 1);
      EXPECT_TRUE(Shown(page));
      const auto* final = At(page + "/Mission" + std::to_string(season))->GetComponent<myMission>();
      EXPECT_EQ(GameManager::EnemyName, final->EnemyName);
      EXPECT_EQ(final->EnemyName, kNames[season * 3 + 2]);
      EXPECT_TRUE(Shown(page + "/Mission" + std::to_string(season) + "/Current"));
    }
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(CareerScreenTest, AFreshInstallationOpensTheRookieCupAndItsFirstRival) {
  Prefs::SetInt("SelectedIndex", 2);
  Open();
  ExpectSeason(0, 0);
  // The season final chose itself: the list's race control can be used at once.
  EXPECT_EQ(GameManager::GameType, GameManager::kMission);
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(HandOver::PlayerIndex, 2);
  EXPECT_TRUE(Shown("Canvas/Reward"));
  for (int s = 1; s < kSeasons; ++s)
    EXPECT_FALSE(Shown("Canvas/Missions/Season" + std::to_string(s + 1)));
  EXPECT_FALSE(Shown("Canvas/Drag"));
}

// Each beaten rival hands the light to the next of its group without moving the counter, so the
// group stays open all through the season; the beaten boss opens the next season.
TEST_F(CareerScreenTest, AGroupStaysOpenUntilItsBossIsBeatenAndThenTheNextOpens) {
  Open();
  WinOnTheLadder(0);
  ExpectSeason(0, 1);
  WinOnTheLadder(1);
  ExpectSeason(0, 2);
  RaceOnTheLadder(2);
  EXPECT_TRUE(GameManager::isBoss);
  FinishWon();
  Open();
  ExpectSeason(1, 3);
  // The passed season stays clickable but opens nothing.
  ASSERT_TRUE(Click(Group(0)));
  EXPECT_FALSE(Shown(Briefing(0)));
  EXPECT_TRUE(Shown("Canvas/Map/Group2"));
}

TEST_F(CareerScreenTest, ALadderRaceAgainstARivalThatIsNotTheBossLeavesTheCounter) {
  Open();
  RaceOnTheLadder(0);
  EXPECT_EQ(GameManager::EnemyName, "Rusty Pell");
  EXPECT_FALSE(GameManager::isBoss);
  EXPECT_EQ(HandOver::LevelName, "Track1");
  FinishWon();
  EXPECT_EQ(Prefs::GetInt("Mission"), 0);
}

// The finish adds one for every boss race won, a replayed final too; the beaten bosses of the
// ladder put the counter back on the season that is really next.
TEST_F(CareerScreenTest, AFinalWonAgainLeavesTheCounterOnTheNextSeason) {
  for (int r = 0; r < 3; ++r) Prefs::SetString(kNames[r], "Win");
  Prefs::SetInt("Mission", 1);
  Open();
  ExpectSeason(1, 3);
  At("Canvas/Missions")->GetComponent<CurrentMission>()->Back();
  ASSERT_TRUE(Click("Canvas/Missions/Season1/Mission0"));
  EXPECT_EQ(GameManager::EnemyName, "Dax Brenner");
  FinishWon();
  EXPECT_EQ(Prefs::GetInt("Mission"), 2);
  Open();
  ExpectSeason(1, 3);
}

TEST_F(CareerScreenTest, EveryRivalDrivesTheCarOfItsMissionAndRacesOnItsSeasonsTrack) {
  const char* const tracks[kSeasons] = {"Track1", "NewLevel", "Dunes", "Level"};
  std::set<int> cars;
  for (int r = 0; r < kRivals; ++r) {
    SCOPED_TRACE(kNames[r]);
    Prefs::SetInt("Mission", r / 3);
    for (int before = r - r % 3; before < r; ++before) Prefs::SetString(kNames[before], "Win");
    Open();
    RaceOnTheLadder(r);
    const int car = At(Node(r))->GetComponent<LoadMissionData>()->EnemyCarIndex;
    EXPECT_EQ(HandOver::EnemyIndex, car);
    EXPECT_GE(car, 0);
    EXPECT_LT(car, 8);
    EXPECT_EQ(HandOver::LevelName, tracks[r / 3]);
    EXPECT_EQ(HandOver::EnemyRank, r / 3 + 1);
    EXPECT_EQ(GameManager::isBoss, r % 3 == 2);
    cars.insert(car);
  }
  EXPECT_GT(cars.size(), 1u) << "the rivals do not all drive one car";
}

// The briefing slides in with its group: the text is drawn once "MissionLeft" has run; the back
// control slides it out, the text goes at once, and when the clip has run every group is back.
TEST_F(CareerScreenTest, TheBriefingComesWithItsGroupAndGoesWithTheBackControl) {
  Open();
  auto drawn = [&](const std::string& text) {
    for (const GuiDraw& d : engine.gui().lastPass())
      if (d.kind == GuiDraw::Kind::Label && d.text == text) return true;
    return false;
  };
  const auto* briefing = At(Briefing(0))->GetComponent<MissionGUI>();
  const double slide = At(Briefing(0))->GetComponent<Animation>()->GetClip("MissionLeft")->length;
  ASSERT_TRUE(Click(Group(0)));
  engine.Frame();
  EXPECT_FALSE(drawn(briefing->textToDisplay));
  EXPECT_FALSE(Shown("Canvas/Map/Group2"));
  engine.RunFor(slide + 0.1);
  EXPECT_TRUE(drawn(briefing->textToDisplay));
  EXPECT_NE(briefing->textToDisplay.find("Dax Brenner"), std::string::npos);

  ASSERT_TRUE(Click(Briefing(0)));
  engine.Frame();
  engine.Frame();
  EXPECT_FALSE(drawn(briefing->textToDisplay));
  EXPECT_TRUE(Shown(Briefing(0))) << "still sliding out";
  engine.RunFor(slide + 0.1);
  EXPECT_FALSE(Shown(Briefing(0)));
  for (int s = 0; s < kSeasons; ++s) EXPECT_TRUE(Shown("Canvas/Map/Group" + std::to_string(s + 1)));
  EXPECT_TRUE(Lit(0)) << "the light is recomputed when the groups come back";
}

TEST_F(CareerScreenTest, TheListRaceControlStartsTheSeasonFinalThroughLoading) {
  Open();
  ASSERT_TRUE(Click("Canvas/Reward/Race"));
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  for (int i = 0; i < 120 && engine.sceneName() != "Track1"; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Track1");
  EXPECT_EQ(GameManager::EnemyName, "Dax Brenner");
  EXPECT_EQ(HandOver::EnemyIndex, 3);
}

// The pager shows the counter's season and pages through the others; only the page's final is
// chosen.
TEST_F(CareerScreenTest, ThePagerShowsTheCountersSeasonAndPagesOn) {
  Prefs::SetInt("Mission", 2);
  Open();
  EXPECT_TRUE(Shown("Canvas/Missions/Season3"));
  EXPECT_EQ(GameManager::EnemyName, "Zara Flint");
  auto* pager = At("Canvas/Missions")->GetComponent<CurrentMission>();
  pager->fwd();
  EXPECT_TRUE(Shown("Canvas/Missions/Season4"));
  EXPECT_FALSE(Shown("Canvas/Missions/Season3"));
  EXPECT_FALSE(At("Canvas/Missions/Season4/Mission3")->GetComponent<Button>()->isEnabled);
  pager->fwd();
  EXPECT_TRUE(Shown("Canvas/Missions/Complete"));
  EXPECT_EQ(GameManager::EnemyName, "Zara Flint") << "paging chooses nothing";
  // A finished career shows its last page.
  Prefs::SetInt("Mission", 4);
  Open();
  EXPECT_TRUE(Shown("Canvas/Missions/Complete"));
}

// The drag strip is a tab of its own: one chosen card and one race control at a time. A won
// run opens the next and leaves the career's mission counter alone.
TEST_F(CareerScreenTest, AWonDragRunOpensTheNextRunAndLeavesTheMissionCounter) {
  Prefs::SetInt("Mission", 1);
  Open();
  auto drag = [&](int i) { return At("Canvas/Drag/Drag" + std::to_string(i)); };
  ASSERT_TRUE(Click("Canvas/Tabs/Drag"));
  engine.Frame();
  EXPECT_FALSE(Shown("Canvas/Missions"));
  EXPECT_TRUE(Shown("Canvas/Drag/Drag0/Current"));
  EXPECT_EQ(GameManager::EnemyName, "Mo Quarter");
  EXPECT_FALSE(GameManager::isBoss);
  EXPECT_EQ(GameManager::XP, drag(0)->GetComponent<myDragMission>()->MissionXP);
  EXPECT_EQ(At("Canvas/Reward/XP")->GetComponent<Label>()->text,
            std::to_string(drag(0)->GetComponent<myDragMission>()->MissionXP));
  EXPECT_FALSE(drag(1)->GetComponent<Button>()->isEnabled);
  FinishWon();
  EXPECT_EQ(Prefs::GetInt("Mission"), 1);

  Open();
  ASSERT_TRUE(Click("Canvas/Tabs/Drag"));
  engine.Frame();
  EXPECT_EQ(Prefs::GetInt("DragMission"), 1);
  EXPECT_TRUE(drag(1)->GetComponent<Button>()->isEnabled);
  EXPECT_FALSE(drag(2)->GetComponent<Button>()->isEnabled);
  EXPECT_TRUE(Shown("Canvas/Drag/Drag1/Current"));
  EXPECT_FALSE(Shown("Canvas/Drag/Drag0/Current"));
  EXPECT_TRUE(Shown("Canvas/Drag/Drag0/Check"));
  EXPECT_EQ(GameManager::EnemyName, "Jo Launch");
  // Raced and won again, the first run moves nothing.
  ASSERT_TRUE(Click("Canvas/Drag/Drag0"));
  FinishWon();
  Open();
  ASSERT_TRUE(Click("Canvas/Tabs/Drag"));
  engine.Frame();
  EXPECT_EQ(Prefs::GetInt("DragMission"), 1);
  // Back on the list's tab, its final is the chosen race again.
  ASSERT_TRUE(Click("Canvas/Tabs/Finals"));
  EXPECT_FALSE(Shown("Canvas/Drag"));
  EXPECT_EQ(GameManager::EnemyName, "Ivo Strand");
}

}  // namespace
}  // namespace cw
