/*
 * Checks what the game remembers about a player and shows back: the name typed on the first menu
 * visit, the rank and score labels, and the drift points that wheels earn. Tests write or read
 * stored values through Prefs and look at the scene objects after a load, a show or some game
 * time. The drift tests follow a skid from a wheel's DriftCounter to the figure on the
 * FloatingText, and from there to a total that is stored only when the figure disappears. Scene
 * tests rely on the fixture's engine, which must have its scene source before a scene is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "packages/vehicle/VehicleWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FloatingText.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMesh.h"
#include "race/DriftCounter.h"
#include "race/RaceCarController.h"
#include "state/AddScore.h"
#include "state/GetRank.h"
#include "state/GetScore.h"
#include "state/ProgressKeys.h"
#include "state/SetName.h"
#include "support/GameTest.h"
#include "support/TestCar.h"

namespace cw {
namespace {

class ProfileTest : public test_support::GameTest {
 protected:
  // The base set-up runs first, then the engine gets the loader that LoadSceneNow takes scenes
  // from.
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  // A failed assertion here leaves only this helper, not the calling test. The frame after the
  // load lets the menu's objects run once before they are inspected.
  void OpenMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
    engine.Frame();
  }
  // Needs the name entry to be present. When the menu opens with a name already stored,
  // Canvas/NameEntry does not exist and there is no field to return.
  Label* Field() { return engine.FindPath("Canvas/NameEntry/Field")->GetComponent<Label>(); }
  void Confirm() {
    ASSERT_TRUE(engine.FindPath("Canvas/NameEntry/Confirm")->GetComponent<Button>()->Click());
  }
  // Reads the wording from the component itself, so the comparison with the field follows whatever
  // text the scene sets.
  std::string Warning() {
    return engine.FindPath("Canvas/NameEntry/Confirm")->GetComponent<SetName>()->warningText;
  }

  // Declared before the engine, which keeps a pointer to it: members are destroyed in reverse
  // order, so the loader outlives the engine.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(ProfileTest, TheFirstVisitAsksForANameAndStoresItAsTyped) {
  OpenMenu();
  GameObject* entry = engine.FindPath("Canvas/NameEntry");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->activeInHierarchy());
  GameObject* update = engine.FindPath("Canvas/WeekendUpdate");
  EXPECT_FALSE(update->activeSelf());
  EXPECT_EQ(Field()->text, "Tap here to type");

  // The spaces at both ends would reveal any trimming between the field and the stored name.
  Field()->text = "  Nova 7 ";
  Confirm();
  EXPECT_EQ(Prefs::GetString("PlayerName"), "  Nova 7 ");
  EXPECT_TRUE(update->activeSelf());
  EXPECT_FALSE(entry->activeSelf());
}

// Only an untouched or emptied field, or the warning itself, is refused; anything else, even
// a name of spaces, is a name as the player typed it.
struct NameCase {
  const char* typed;  // nullptr: the field as the menu opens it
  bool refused;
};

class NameEntry : public ProfileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, RefusesOnlyAnEmptyFieldOrTheWarning) {
  const NameCase& c = GetParam();
  OpenMenu();
  // Copied before the confirm, because a refusal overwrites the field with the warning. For the
  // null case this is the text the menu opened with.
  const std::string typed = c.typed ? c.typed : Field()->text;
  if (c.typed) Field()->text = c.typed;
  Confirm();
  if (c.refused) {
    // The refusal puts the warning into the same field the name is read from. The next confirm
    // therefore sees the warning as input, which is why it must be refused too.
    EXPECT_EQ(Field()->text, Warning());
    EXPECT_FALSE(Prefs::HasKey("PlayerName"));
    // A second confirm of the warning still stores nothing.
    Confirm();
    EXPECT_FALSE(Prefs::HasKey("PlayerName"));
    EXPECT_TRUE(engine.FindPath("Canvas/NameEntry/Confirm")->activeInHierarchy());
    EXPECT_FALSE(engine.FindPath("Canvas/WeekendUpdate")->activeSelf());
  } else {
    EXPECT_EQ(Prefs::GetString("PlayerName"), typed);
  }
}

// Three spaces and "Tap" are accepted, so the refusal compares the whole text: it neither trims
// nor matches the beginning of the opening prompt.
INSTANTIATE_TEST_SUITE_P(Names, NameEntry,
                         ::testing::Values(NameCase{nullptr, true}, NameCase{"", true},
                                           NameCase{"Tap here to type", true},
                                           NameCase{"Please type your name first", true},
                                           NameCase{"   ", false}, NameCase{"Tap", false}));

TEST_F(ProfileTest, ALaterVisitSkipsTheNameEntry) {
  Prefs::SetString("PlayerName", "Nova");
  OpenMenu();
  engine.Frame();
  // FindPath also returns inactive objects, as WeekendUpdate shows on the first visit, so null
  // means the entry is gone and not just hidden.
  EXPECT_EQ(engine.FindPath("Canvas/NameEntry"), nullptr);
  EXPECT_TRUE(engine.FindPath("Canvas/WeekendUpdate")->activeSelf());
  EXPECT_EQ(Prefs::GetString("PlayerName"), "Nova");
}

struct RankCase {
  bool isEnemy;
  int storedRank;  // -1: none stored
  // Goes into a static of GetRank, not into the store, and matters only when isEnemy is true.
  int enemyRank;
  const char* text;
};

class RankLabel : public ProfileTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankLabel, ShowsLvlAndTheRank) {
  const RankCase& c = GetParam();
  if (c.storedRank >= 0) Prefs::SetInt("Rank", c.storedRank);
  // Set in every case because a static keeps its value from one test to the next.
  GetRank::EnemyRank = c.enemyRank;
  GameObject* o = engine.CreateObject("Rank");
  o->SetActive(false);  // fields set up before it first shows, as a scene has them
  auto* text = o->AddComponent<TextMesh>();
  o->AddComponent<GetRank>()->isEnemy = c.isEnemy;
  // Showing the object is what fills in the text; no frame runs before the check.
  o->SetActive(true);
  EXPECT_EQ(text->text, c.text);
}

// The pair with 14 stored and 9 for the enemy differs only in isEnemy, giving "Lvl 14" or "Lvl 9".
// A player with nothing stored reads as 0, not as the enemy's 9.
INSTANTIATE_TEST_SUITE_P(Ranks, RankLabel,
                         ::testing::Values(RankCase{false, -1, 9, "Lvl 0"},
                                           RankCase{false, 14, 9, "Lvl 14"},
                                           RankCase{true, 14, 9, "Lvl 9"},
                                           RankCase{true, -1, 0, "Lvl 0"}));

TEST_F(ProfileTest, ARankLabelReadsAgainEachTimeItIsShown) {
  GameObject* o = engine.CreateObject("Rank");
  auto* text = o->AddComponent<TextMesh>();
  auto* rank = o->AddComponent<GetRank>();
  engine.Frame();
  EXPECT_EQ(text->text, "Lvl 0");
  Prefs::SetInt("Rank", 3);
  // Hiding and showing again triggers the new read, without a frame in between.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(text->text, "Lvl 3");
  EXPECT_EQ(rank->MyRank, 3);
  // Switching the source on a live component takes effect at the next showing: the label goes from
  // the stored 3 to the enemy's 21.
  rank->isEnemy = true;
  GetRank::EnemyRank = 21;
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(text->text, "Lvl 21");
}

TEST_F(ProfileTest, TheScoreLabelShowsTheStoredScore) {
  Prefs::SetInt("MyScore", 870);
  GameObject* o = engine.CreateObject("Score");
  o->SetActive(false);
  auto* label = o->AddComponent<Label>();
  o->AddComponent<GetScore>()->myLabel = label;
  o->SetActive(true);
  EXPECT_EQ(label->text, "870");
}

// ---------------------------------------------------------------- drift points

class TrackDrift : public ProfileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrackDrift, EveryPlayerWheelPopsItsPointsOverTheCar) {
  PhysicsWorld::Install(engine);
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  engine.Frame();
  auto* hud = engine.FindPath("Canvas/DriftPoints")->GetComponent<FloatingText>();
  ASSERT_NE(hud, nullptr);
  int wheels = 0;
  for (const auto& car : engine.FindPath("PlayerCars")->children())
    for (VehicleWheel* w : car->GetComponentsInChildren<VehicleWheel>(true)) {
      ++wheels;
      auto* counter = w->GetComponent<DriftCounter>();
      ASSERT_NE(counter, nullptr) << car->name();
      EXPECT_TRUE(counter->isPlayer);
      auto* pop = w->GetComponent<AddScore>();
      ASSERT_NE(pop, nullptr);
      // All player wheels must share the one display, since the running total is kept there.
      EXPECT_EQ(pop->hudtext, hud);
    }
  // Keeps the loop above from passing without having checked a wheel.
  EXPECT_GE(wheels, 4);
  // The rival's wheels count nothing.
  for (DriftCounter* c : engine.FindPath("RivalCars")->GetComponentsInChildren<DriftCounter>(true))
    EXPECT_FALSE(c->isPlayer);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackDrift,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

TEST_F(ProfileTest, FiftySkidMarksOnAFrameOfTwoHundredthsPopUpOneInGreen) {
  PhysicsWorld::Install(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  // The frame length is part of the figure: a score of 50 on a frame of 0.02 s gives 50 x 0.02 =
  // 1.
  engine.Frame(0.02);
  auto* hud = engine.FindPath("Canvas/DriftPoints")->GetComponent<FloatingText>();
  DriftCounter* wheel =
      engine.FindPath("PlayerCars")->GetComponentsInChildren<DriftCounter>(true).front();
  for (int i = 0; i < 50; ++i) wheel->CountSkid();
  EXPECT_EQ(wheel->CurrentDriftScore, 50);
  EXPECT_EQ(hud->popped(), "+1");
  EXPECT_EQ(hud->poppedColor(), (Color{0, 1, 0, 1}));
  // A figure adds nothing to the total while it is still on screen.
  EXPECT_EQ(hud->TotalPoints, 0);
  EXPECT_EQ(hud->StyleLabel->text, "");
  // Up for a second and a half of game clock; as they go, their whole numbers (0 for the
  // first 49, 1 for the last) join the total, which is stored and shown.
  engine.RunFor(1.3);
  EXPECT_EQ(hud->popped(), "+1");
  EXPECT_EQ(hud->TotalPoints, 0);
  // Brings the clock to 1.7 s after the skids, past the 1.5 s a figure stays up.
  engine.RunFor(0.4);
  EXPECT_EQ(hud->popped(), "");
  EXPECT_EQ(hud->TotalPoints, 1);
  EXPECT_EQ(hud->StyleLabel->text, "1");
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::CurrentPoints), 1);
}

// The pop-ups grow as the race goes on, and every one of them counts when it goes: scores 51
// to 100 on frames of 0.02 s are 49 figures of 1 and one of 2.
TEST_F(ProfileTest, DriftFiguresAddUpToTheStoredTotal) {
  PhysicsWorld::Install(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  engine.Frame(0.02);
  auto* hud = engine.FindPath("Canvas/DriftPoints")->GetComponent<FloatingText>();
  DriftCounter* wheel =
      engine.FindPath("PlayerCars")->GetComponentsInChildren<DriftCounter>(true).front();
  for (int i = 0; i < 50; ++i) wheel->CountSkid();
  // Longer than a figure's 1.5 s, so the first fifty are gone and counted before the next begin.
  engine.RunFor(2.0);
  ASSERT_EQ(Prefs::GetInt(ProgressKeys::CurrentPoints), 1);
  // Sets the frame length to 0.02 again, whatever step RunFor used last, as the new figures depend
  // on it.
  engine.Frame(0.02);
  for (int i = 0; i < 50; ++i) wheel->CountSkid();
  EXPECT_EQ(hud->popped(), "+2");
  engine.RunFor(2.0);
  // The first batch left 1. Scores 51 to 99 give 1.02 to 1.98, each counted as 1, and score 100
  // gives 2.
  EXPECT_EQ(hud->TotalPoints, 1 + 49 + 2);
  EXPECT_EQ(hud->StyleLabel->text, "52");
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::CurrentPoints), 52);
}

TEST_F(ProfileTest, AHandbrakeTurnPopsGrowingDriftPoints) {
  PhysicsWorld::Install(engine);
  engine.AddRoot(testcar::Ground(400.0f));
  // No scene is loaded here, so the display and its total label are put together by hand.
  GameObject* hudObject = engine.CreateObject("DriftPoints");
  auto* hud = hudObject->AddComponent<FloatingText>();
  hud->StyleLabel = hudObject->AddComponent<Label>();
  RaceCarController* car = nullptr;
  auto o = testcar::Car<RaceCarController>("Viper", {0, 0, 0}, 140.0f, &car);
  o->SetTag("Player");
  car->CarName = "Viper";
  // The engine takes over the object, so o must not be used from here on; car still points at the
  // controller inside it.
  engine.AddRoot(std::move(o));
  // Runs before the wheels get their counters, so nothing the car does as it settles can pop up
  // points.
  engine.RunFor(0.5);
  for (VehicleWheel* w : car->wheels()) {
    w->gameObject()->AddComponent<DriftCounter>()->isPlayer = true;
    w->gameObject()->AddComponent<AddScore>()->hudtext = hud;
  }
  car->gasInput = 1.0f;
  while (car->speed() < 80.0f) engine.RunFor(0.02);
  EXPECT_EQ(hud->popped(), "") << "straight-line driving must not skid";
  car->gasInput = 0.0f;
  car->handbrakeInput = 1.0f;
  car->steerInput = 1.0f;
  int best = 0;
  // Forty steps of 0.02 s make 0.8 s, less than a figure's 1.5 s, so figures from the turn are
  // still up when they are checked below.
  for (int i = 0; i < 40; ++i) {
    engine.RunFor(0.02);
    for (VehicleWheel* w : car->wheels())
      best = std::max(best, w->GetComponent<DriftCounter>()->CurrentDriftScore);
  }
  ASSERT_GT(best, 0) << "the turn must skid";
  EXPECT_NE(hud->popped(), "");
  EXPECT_EQ(hud->poppedColor(), (Color{0, 1, 0, 1}));
  // Whatever the turn popped up is in the stored total once it has gone.
  for (VehicleWheel* w : car->wheels()) w->GetComponent<DriftCounter>()->isPlayer = false;
  // Counting has been switched off on the wheels, and two seconds outlast the last figure.
  engine.RunFor(2.0);
  EXPECT_EQ(hud->popped(), "");
  // Compared with the display's own total because the amount depends on how the car slid.
  EXPECT_EQ(Prefs::GetInt(ProgressKeys::CurrentPoints), hud->TotalPoints);
}

// A float just above 1 loses its tiny excess and reads "1" without a decimal. Other values are
// rounded to one place: 0.06 becomes "0.1" and 2.44 becomes "2.4".
TEST(DriftFigure, ReadsAsAWholeNumberOrOneDecimal) {
  EXPECT_EQ(AddScore::Figure(1.0000001f), "1");
  EXPECT_EQ(AddScore::Figure(0.06f), "0.1");
  EXPECT_EQ(AddScore::Figure(2.44f), "2.4");
  EXPECT_EQ(AddScore::Figure(0.0f), "0");
}

}  // namespace
}  // namespace cw
