/*
 * Builds the career ladder's components on bare objects, activates them and reads back what they
 * did. The shared state is the stored integer "Mission": mission buttons, rival nodes and the
 * pager read it as they activate, and a beaten boss writes it. Tests that depend on it therefore
 * store the counter and any "Win" records before activation, or leave the key out to watch it
 * being seeded. Choices made by a button are checked in the static session fields of GameManager
 * and HandOver.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "career/AnimSpeed.h"
#include "career/BlinkGlow.h"
#include "career/CurrentMission.h"
#include "career/LoadMissionData.h"
#include "career/MissionManager.h"
#include "career/myMission.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The clip loops so that it never runs out during a test. A blink started at 0.5 s at speed 2 has
// advanced 1.4 s by the time 1.2 s have passed, beyond the clip's one second, and still has to
// count as playing.
AnimationClip Loop(const std::string& name) {
  AnimationClip clip;
  clip.name = name;
  clip.length = 1.0f;
  clip.wrapMode = WrapMode::Loop;
  return clip;
}

class MissionLadderTest : public test_support::GameTest {
 protected:
  // An inactive object, so that the components' activation runs once their fields are set.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }
  // A mission button with its pictures and its reward panel, not yet shown.
  myMission* MissionButton(int index, const std::string& rival) {
    // The object is returned inactive, so a test can still change fields such as CurrentMission or
    // GameType before it activates the button.
    GameObject* o = Make("Mission" + std::to_string(index));
    o->AddComponent<Button>();
    o->AddComponent<Animation>()->clips = {Loop(myMission::kCurrentClip)};
    auto* m = o->AddComponent<myMission>();
    m->myMissionIndex = index;
    m->EnemyName = rival;
    // Reward and XP depend on the index, so figures taken from the wrong button would show: index
    // 1 gives 200 and 20, index 2 gives 300 and 30.
    m->MissionReward = 100 * (index + 1);
    m->MissionXP = 10 * (index + 1);
    m->EnemyCarIndex = index % 2;
    m->LevelName = "Dunes";
    m->mySprite = engine.CreateObject("Sprite", o);
    m->LockSprite = engine.CreateObject("Lock", o);
    // The lock and the checkmark start hidden while the sprite starts shown; a lock or checkmark
    // found on later was turned on by the component.
    m->LockSprite->SetActive(false);
    m->Checkmark = engine.CreateObject("Check", o);
    m->Checkmark->SetActive(false);
    // All buttons made by one fixture share this panel and its two labels, so they show the
    // figures of whichever mission was chosen last.
    m->ShowReward = reward;
    m->PrizeLabel = prize;
    m->XPLabel = xp;
    return m;
  }
  // All three signs must agree for a mission to count as locked. A false result only says that at
  // least one differs, which is why MissionCounter also checks the button's enabled state by
  // itself.
  static bool Locked(const myMission* m) {
    return !m->GetComponent<Button>()->isEnabled && m->LockSprite->activeSelf() &&
           !m->mySprite->activeSelf();
  }

  void SetUp() override {
    GameTest::SetUp();
    reward = engine.CreateObject("Reward");
    // The panel starts hidden, so finding it shown proves that a mission was chosen.
    reward->SetActive(false);
    prize = engine.CreateObject("Prize", reward)->AddComponent<Label>();
    xp = engine.CreateObject("XP", reward)->AddComponent<Label>();
  }

  Engine engine;
  GameObject* reward = nullptr;
  Label* prize = nullptr;
  Label* xp = nullptr;
};

// Depends on a store without the "Mission" key and on the order of activation: the button shown
// first writes its 2, and the other replaces its own 0 with that 2. Index 2 then equals the
// counter and is open, while index 3 lies above it and is locked.
TEST_F(MissionLadderTest, TheFirstButtonShownSeedsTheCounterWithItsSceneValue) {
  myMission* first = MissionButton(2, "A");
  first->CurrentMission = 2;
  myMission* later = MissionButton(3, "B");
  later->CurrentMission = 0;  // reads the seeded counter, does not seed its own
  first->gameObject()->SetActive(true);
  later->gameObject()->SetActive(true);
  EXPECT_EQ(Prefs::GetInt("Mission"), 2);
  EXPECT_EQ(later->CurrentMission, 2);
  EXPECT_FALSE(Locked(first));
  EXPECT_TRUE(Locked(later));
}

// One counter and mission index with the expected result: an index below the counter is open, an
// equal one is open and current, a higher one is locked.
struct CounterCase {
  int counter;
  int index;
  bool locked;
  bool current;
};

class MissionCounter : public MissionLadderTest,
                       public ::testing::WithParamInterface<CounterCase> {};

TEST_P(MissionCounter, LockedOpenOrCurrent) {
  const CounterCase& c = GetParam();
  // The counter has to be stored before activation, because the button works out its state from it
  // at that moment.
  Prefs::SetInt("Mission", c.counter);
  myMission* m = MissionButton(c.index, "Rival");
  m->gameObject()->SetActive(true);
  EXPECT_EQ(Locked(m), c.locked);
  EXPECT_EQ(m->GetComponent<Button>()->isEnabled, !c.locked);
  // Only the current mission chooses itself and plays its loop, at half speed.
  EXPECT_EQ(reward->activeSelf(), c.current);
  // The rival's name reaches the session only when the button chooses itself, so the comparison
  // doubles as a test for that choice.
  EXPECT_EQ(GameManager::EnemyName == "Rival", c.current);
  auto* animation = m->GetComponent<Animation>();
  EXPECT_EQ(animation->IsPlaying(myMission::kCurrentClip), c.current);
  if (c.current) {
    EXPECT_FLOAT_EQ(animation->State(myMission::kCurrentClip)->speed, 0.5f);
  }
  // Passing a mission by counter alone earns no checkmark: index 0 at counter 3 is open but has no
  // win record.
  EXPECT_FALSE(m->Checkmark->activeSelf());
}

// Counter 3 is tried with both neighbours of the boundary, 2 and 4, and with the far end 0.
// Counter 0 covers the start of a career, where the first mission is current and the second
// already locked.
INSTANTIATE_TEST_SUITE_P(
    Ladder, MissionCounter,
    ::testing::Values(CounterCase{3, 0, false, false}, CounterCase{3, 2, false, false},
                      CounterCase{3, 3, false, true}, CounterCase{3, 4, true, false},
                      CounterCase{0, 0, false, true}, CounterCase{0, 1, true, false}));

// Compares three records, "Win", another text and none at all, at counter 0, so that indexes 5 to
// 7 are all locked and the checkmark cannot come from an open mission.
TEST_F(MissionLadderTest, AWinRecordShowsTheCheckmarkWhateverTheLock) {
  Prefs::SetInt("Mission", 0);
  Prefs::SetString("Beaten", "Win");
  Prefs::SetString("Odd", "Lost");
  myMission* beaten = MissionButton(5, "Beaten");
  myMission* odd = MissionButton(6, "Odd");
  myMission* never = MissionButton(7, "Never");
  for (myMission* m : {beaten, odd, never}) m->gameObject()->SetActive(true);
  EXPECT_TRUE(beaten->Checkmark->activeSelf());
  EXPECT_TRUE(beaten->isAvailable);
  // Index 5 is still above counter 0: the win record changes the checkmark and isAvailable, but
  // not the lock.
  EXPECT_TRUE(Locked(beaten));
  // Any stored value shows the checkmark; only "Win" counts as beaten.
  EXPECT_TRUE(odd->Checkmark->activeSelf());
  EXPECT_FALSE(odd->isAvailable);
  EXPECT_FALSE(never->Checkmark->activeSelf());
}

// Index 1 under counter 9 is open but not current, so the session stays untouched until the click
// and everything found afterwards comes from it.
TEST_F(MissionLadderTest, ChoosingAMissionFillsTheListedSessionFieldsAndNoOthers) {
  Prefs::SetInt("Mission", 9);
  // The player's car is not a field of the button; choosing a mission copies this stored index
  // into HandOver::PlayerIndex.
  Prefs::SetInt("SelectedIndex", 4);
  // These three values are markers: choosing a mission must leave them as they are, which the end
  // of the test checks.
  GameManager::CarName = "Kept";
  GameManager::isCop = true;
  HandOver::EnemyRank = 7;
  myMission* m = MissionButton(1, "Vela");
  m->GameType = "TimeTrial";
  m->gameObject()->SetActive(true);
  EXPECT_EQ(GameManager::EnemyName, "");  // not the current mission: nothing chosen yet
  ASSERT_TRUE(m->GetComponent<Button>()->Click());
  EXPECT_EQ(GameManager::GameType, "TimeTrial");
  EXPECT_EQ(GameManager::EnemyName, "Vela");
  // The helper sets no boss flag on the button; choosing a ladder mission turns it on by itself.
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(GameManager::MissionPrize, 200);
  EXPECT_EQ(GameManager::XP, 20);
  EXPECT_EQ(HandOver::EnemyIndex, 1);
  EXPECT_EQ(HandOver::PlayerIndex, 4);
  EXPECT_EQ(HandOver::LevelName, "Dunes");
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_EQ(prize->text, "200");
  EXPECT_EQ(xp->text, "20");
  // Left alone: the car's name, the cop flag and the rival's rank.
  EXPECT_EQ(GameManager::CarName, "Kept");
  EXPECT_TRUE(GameManager::isCop);
  EXPECT_EQ(HandOver::EnemyRank, 7);
  // Choosing loads nothing; the race control does.
  engine.Frame();
  // A requested scene change would have been carried out in that frame. The name stays empty
  // because this test never loads a scene.
  EXPECT_EQ(engine.sceneName(), "");
}

TEST_F(MissionLadderTest, RestartingThePanelsReadsTheStoreAgain) {
  Prefs::SetInt("Mission", 0);
  GameObject* list = Make("List");
  myMission* second = MissionButton(1, "Second");
  second->gameObject()->SetParent(list);
  // This sets only the button's own flag. Its parent is still inactive, so the button does not run
  // until the list is shown.
  second->gameObject()->SetActive(true);
  GameObject* screen = Make("Screen");
  screen->AddComponent<MissionManager>()->MissionInUse = {list};
  screen->SetActive(true);
  list->SetActive(true);
  EXPECT_TRUE(Locked(second));
  // Back from a won race: the screen is shown again and the panels recompute.
  Prefs::SetInt("Mission", 1);
  // Only the screen is switched off and on, not the button, so the new state can only come through
  // the manager's restart of the panels in MissionInUse.
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_FALSE(Locked(second));
  // Index 1 now equals the counter, so the recomputed button not only unlocks but also chooses
  // itself.
  EXPECT_EQ(GameManager::EnemyName, "Second");
}

// Adds rival nodes to the ladder fixture. A node takes its light either from the counter, if it is
// the first of its group, or from the beaten rival before it.
class RivalNodeTest : public MissionLadderTest {
 protected:
  BlinkGlow* Node(const std::string& rival, GameObject* parent = nullptr) {
    GameObject* o = Make(rival + " node", parent);
    // A child's own flag goes on now so that activating the group later starts all nodes together.
    // The parent must still be inactive here, or the node would run before its components and
    // fields exist.
    if (parent) o->SetActive(true);
    o->AddComponent<Button>();
    o->AddComponent<Animation>()->clips = {Loop("Blink")};
    auto* speed = o->AddComponent<AnimSpeed>();
    speed->Anim = "Blink";
    speed->Speed = 2.0f;
    auto* node = o->AddComponent<BlinkGlow>();
    node->EnemyName = rival;
    // The figure gets a name other than the rival's, so that the renaming to plain "First" on
    // activation can be seen.
    node->EnemyObj = engine.CreateObject(rival + " figure", o);
    return node;
  }
  static bool Blinking(const BlinkGlow* node) {
    return node->GetComponent<Animation>()->IsPlaying("Blink");
  }
  static bool Clickable(const BlinkGlow* node) { return node->GetComponent<Button>()->isEnabled; }
  // A group of three under one object: first, middle, boss, chained by NextEnemy; the boss
  // opens counter 5. The whole group is shown at once, as the map shows it.
  void Chain() {
    // Only links and fields are set here; nothing runs until Show. The middle node gets no mission
    // index, since it can light only through the one before it.
    group = Make("Group");
    first = Node("First", group);
    middle = Node("Middle", group);
    boss = Node("Boss", group);
    first->isFirst = true;
    first->MyMissionIndex = 2;
    first->NextEnemy = middle->gameObject();
    middle->NextEnemy = boss->gameObject();
    boss->isBoss = true;
    boss->NextMissionID = 5;
  }
  // Win records and the counter must be in the store before this call, because the nodes read them
  // as they activate.
  void Show() { group->SetActive(true); }
  GameObject* group = nullptr;
  BlinkGlow* first = nullptr;
  BlinkGlow* middle = nullptr;
  BlinkGlow* boss = nullptr;
};

// Counter 2 equals the first node's MyMissionIndex, so it lights without any win record.
TEST_F(RivalNodeTest, TheFirstRivalLightsWhenTheCounterReachesItsGroup) {
  Chain();
  Prefs::SetInt("Mission", 2);
  Show();
  EXPECT_TRUE(first->isAvailable);
  EXPECT_TRUE(Clickable(first));
  EXPECT_EQ(first->EnemyObj->tag(), "Available");
  EXPECT_EQ(first->EnemyObj->name(), "First");
  EXPECT_FALSE(Blinking(first));  // the blink comes half a second later
  engine.RunFor(0.6);
  EXPECT_TRUE(Blinking(first));
  EXPECT_FLOAT_EQ(first->GetComponent<Animation>()->State("Blink")->speed, 2.0f);
  // Checked after the blink delay, so that a blink started late on a waiting node would be caught
  // too.
  for (BlinkGlow* waiting : {middle, boss}) {
    EXPECT_FALSE(waiting->isAvailable);
    EXPECT_FALSE(Clickable(waiting));
    EXPECT_FALSE(Blinking(waiting));
  }
}

TEST_F(RivalNodeTest, ABeatenRivalHandsTheLightToTheNextAndStopsBlinking) {
  Chain();
  Prefs::SetInt("Mission", 2);
  Prefs::SetString("First", "Win");
  Show();
  // More than twice the half-second delay, which leaves the second node time to start blinking
  // after the first has handed over.
  engine.RunFor(1.2);
  EXPECT_FALSE(first->isAvailable);
  EXPECT_TRUE(Clickable(first));
  EXPECT_FALSE(Blinking(first));
  EXPECT_TRUE(middle->isAvailable);
  EXPECT_TRUE(Blinking(middle));
  EXPECT_EQ(middle->EnemyObj->tag(), "Available");
  EXPECT_FALSE(boss->isAvailable);
  // Beating an ordinary rival moves the light but not the counter; only a boss writes
  // NextMissionID.
  EXPECT_EQ(Prefs::GetInt("Mission"), 2);
}

TEST_F(RivalNodeTest, ABeatenBossSetsTheCounterToTheGroupItOpensOnEveryVisit) {
  Chain();
  // All three need a win, because the light reaches the boss only through the two before it.
  for (const char* rival : {"First", "Middle", "Boss"}) Prefs::SetString(rival, "Win");
  Prefs::SetInt("Mission", 6);  // the finish had already moved it on
  Show();
  // The boss assigns its value rather than keeping the larger one, so 6 goes back to 5. No frame
  // has run yet: the write happens during activation.
  EXPECT_EQ(Prefs::GetInt("Mission"), 5);
  engine.RunFor(1.2);
  EXPECT_FALSE(boss->isAvailable);
  EXPECT_FALSE(Blinking(boss));
  EXPECT_TRUE(Clickable(boss));
}

TEST_F(RivalNodeTest, ANodeSeedsTheCounterWithZero) {
  BlinkGlow* node = Node("Lonely");
  node->isFirst = true;
  node->gameObject()->SetActive(true);
  // HasKey tells a stored zero from a missing key, which the value alone might not.
  EXPECT_TRUE(Prefs::HasKey("Mission"));
  EXPECT_EQ(Prefs::GetInt("Mission"), 0);
  EXPECT_TRUE(node->isAvailable);
}

TEST_F(RivalNodeTest, TheBlinkPlaysOnlyOnceTheNodeIsAvailable) {
  BlinkGlow* node = Node("Idle");
  node->gameObject()->SetActive(true);
  auto* speed = node->GetComponent<AnimSpeed>();
  // Called directly, without the usual delay, so the node's availability is the only thing that
  // can hold the clip back. AnimSpeed goes by its own isAvailable field, not the node's.
  speed->StartAnim();
  EXPECT_FALSE(Blinking(node));
  speed->isAvailable = true;
  speed->StartAnim();
  EXPECT_TRUE(Blinking(node));
}

// With five panels and counter 4 the steps go from 4 forward to 0, back to 4 and back again to 3.
TEST_F(MissionLadderTest, ThePagerWrapsAtBothEndsAndNeverWritesTheCounter) {
  Prefs::SetInt("Mission", 4);
  GameObject* pager = Make("Pager");
  auto* pages = pager->AddComponent<CurrentMission>();
  for (int i = 0; i < 5; ++i) pages->Missions.push_back(engine.CreateObject("Panel", pager));
  // Collects every panel that is on, so comparing with a one-element list also proves that the
  // others are off.
  auto shown = [&] {
    std::vector<int> on;
    for (int i = 0; i < 5; ++i)
      if (pages->Missions[i]->activeSelf()) on.push_back(i);
    return on;
  };
  pager->SetActive(true);
  EXPECT_EQ(shown(), std::vector<int>{4});
  pages->fwd();
  EXPECT_EQ(shown(), std::vector<int>{0});
  pages->Back();
  EXPECT_EQ(shown(), std::vector<int>{4});
  pages->Back();
  EXPECT_EQ(shown(), std::vector<int>{3});
  // The index and the visible panel are moved together by hand, keeping them in step, before Back
  // has to wrap from 0 to 4 again.
  pages->Index = 0;
  pages->Missions[3]->SetActive(false);
  pages->Missions[0]->SetActive(true);
  pages->Back();
  EXPECT_EQ(shown(), std::vector<int>{4});
  EXPECT_EQ(Prefs::GetInt("Mission"), 4);
}

// The counter comes back from the saved game as any number: paging on from the largest int
// (past every panel) used to overflow; it shows no panel and stays where it is.
TEST_F(MissionLadderTest, ThePagerLeavesACounterPastEveryPanelWhereItIs) {
  Prefs::SetInt("Mission", std::numeric_limits<int>::max());
  GameObject* pager = Make("Pager");
  auto* pages = pager->AddComponent<CurrentMission>();
  for (int i = 0; i < 5; ++i) pages->Missions.push_back(engine.CreateObject("Panel", pager));
  // The panels are created active, so this activation must also hide all five when the counter
  // matches none of them.
  pager->SetActive(true);
  pages->fwd();
  pages->fwd();
  EXPECT_EQ(pages->Index, std::numeric_limits<int>::max());
  for (GameObject* panel : pages->Missions) EXPECT_FALSE(panel->activeSelf());
}

// On a 640 by 400 screen the design space is halved: x 1180 becomes 590, width 80 becomes 40 and y
// 360 becomes 180. The right arrow is drawn first, so it is buttons[0].
TEST_F(MissionLadderTest, ThePagersArrowsAreDrawnOnTheDesignSpace) {
  Prefs::SetInt("Mission", 0);
  GameObject* pager = Make("Pager");
  auto* pages = pager->AddComponent<CurrentMission>();
  pages->Missions = {engine.CreateObject("Panel", pager)};
  pages->R_ArrowR = {1180, 360, 80, 80};
  pages->L_ArrowR = {20, 360, 80, 80};
  pager->SetActive(true);
  engine.SetScreenSize(640, 400);
  engine.Frame();
  std::vector<Rect> buttons;
  for (const GuiDraw& d : engine.gui().lastPass())
    if (d.kind == GuiDraw::Kind::Button) buttons.push_back(d.screenRect);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_FLOAT_EQ(buttons[0].x, 590.0f);
  EXPECT_FLOAT_EQ(buttons[0].width, 40.0f);
  EXPECT_FLOAT_EQ(buttons[1].x, 10.0f);
  EXPECT_FLOAT_EQ(buttons[1].y, 180.0f);
}

TEST_F(MissionLadderTest, TheDetailButtonFillsThePanelAndArmsTheRaceButton) {
  GameObject* holder = engine.CreateObject("Detail");
  auto* text = engine.CreateObject("Text", holder)->AddComponent<Label>();
  auto* rewards = engine.CreateObject("Reward", holder)->AddComponent<Label>();
  GameObject* race = engine.CreateObject("Race", holder);
  // The race button's class is looked up by name instead of being included, so the test builds and
  // runs whether or not that class is registered, and it has an expected result for both cases.
  const TypeInfo* raceButton = TypeRegistry::Find(LoadMissionData::kRaceButtonClass);
  if (raceButton) race->AddComponent(raceButton->create());
  GameObject* o = Make("Node");
  o->AddComponent<Button>();
  auto* detail = o->AddComponent<LoadMissionData>();
  detail->MissionHolder = holder;
  detail->RaceButton = race;
  detail->MyMissionText = "Beat her";
  detail->MissionText = text;
  detail->RewardsLabel = rewards;
  detail->RaceType = "Mission";
  detail->EnemyName = "Rhea";
  detail->MissionReward = 900;
  detail->EnemyCarIndex = 1;
  detail->EnemyRank = 3;
  detail->isBoss = true;
  o->SetActive(true);
  // Hidden again so that the click itself has to show the panel.
  holder->SetActive(false);
  // Taken before the click, so the count below covers only messages the click caused.
  std::size_t since = Log::NextLineNumber();
  ASSERT_TRUE(o->GetComponent<Button>()->Click());
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_EQ(text->text, "Beat her");
  EXPECT_EQ(rewards->text, "900");
  Component* armed = race->GetComponent(LoadMissionData::kRaceButtonClass);
  if (!armed) {
    // Without the race choice's button the ladder says what it lacks and goes no further.
    EXPECT_EQ(Log::Count("LoadMissionData on Node has no RaceButton", since), 1u);
    return;
  }
  // Reads a field through its registered type information. The cast at each use must match the
  // field's declared type, since a static_cast from a raw address checks nothing.
  auto field = [&](const char* name) { return armed->type()->FindField(name)->address(armed); };
  EXPECT_EQ(*static_cast<std::string*>(field("RaceType")), "Mission");
  EXPECT_EQ(*static_cast<std::string*>(field("EnemyName")), "Rhea");
  EXPECT_EQ(*static_cast<int*>(field("MissionReward")), 900);
  EXPECT_EQ(*static_cast<int*>(field("EnemyCarIndex")), 1);
  EXPECT_EQ(*static_cast<int*>(field("EnemyRank")), 3);
  EXPECT_TRUE(*static_cast<bool*>(field("isBoss")));
}

}  // namespace
}  // namespace cw
