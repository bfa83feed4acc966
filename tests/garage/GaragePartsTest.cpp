/*
 * Tests the garage's components one by one, and then the car that the Track1 scene builds from
 * stored settings. The component tests put single components on bare objects and read the result
 * from fields, the object tree, Prefs or HandOver. The race tests write Prefs, GameManager and
 * HandOver first and load the scene afterwards, because the look is settled during the load.
 * HandOver's indices are static and outlive a fixture, so the fixtures whose tests change them set
 * them back to 0 in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "garage/CamAnim.h"
#include "garage/GetCarName.h"
#include "garage/OnClickCars.h"
#include "garage/SelectedEnabler.h"
#include "garage/SetGetColor.h"
#include "garage/Showcase.h"
#include "garage/SwipeScript.h"
#include "garage/UpgradeCar.h"
#include "garage/touchRotateMouse.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/Camera.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "race/RaceCarController.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// ---- small pieces

TEST(GaragePaint, APaintedMaterialKeepsItsOtherParameters) {
  struct Case {
    const char* base;
    Color color;
    const char* painted;
  };
  // The rows cover a colour replaced where it stands, a colour put in ahead of the gloss, and a
  // bare id that gains its first parameter. An alpha of 1 is left out of the text, so {0, 0, 1, 1}
  // gives "0,0,1", while an alpha of 0.5 is written as a fourth number.
  const Case cases[] = {
      {"material/standard?color=0.72,0.36,0.12&gloss=0.8",
       {0, 0, 1, 1},
       "material/standard?color=0,0,1&gloss=0.8"},
      {"material/standard?gloss=0.8", {1, 0.5f, 0, 1}, "material/standard?color=1,0.5,0&gloss=0.8"},
      {"material/standard",
       {0.25f, 0.25f, 0.25f, 0.5f},
       "material/standard?color=0.25,0.25,0.25,0.5"},
  };
  for (const Case& c : cases) {
    Asset painted = showcase::Painted(Asset{c.base}, c.color);
    EXPECT_EQ(painted.id, c.painted);
    // Reading the colour back closes the round trip: in the two rows whose text has no alpha, it
    // must come back as 1.
    EXPECT_EQ(showcase::ColorOf(painted), c.color) << c.painted;
  }
}

// A whole rating gets no decimal point, and 7010 must keep its last zero, so trimming zeros may
// not go past the point.
TEST(GarageUpgrades, RatingsAreWrittenInTheirShortestForm) {
  EXPECT_EQ(UpgradeCar::Shortest(180.0f), "180");
  EXPECT_EQ(UpgradeCar::Shortest(182.5f), "182.5");
  EXPECT_EQ(UpgradeCar::Shortest(7010.0f), "7010");
}

class GarageComponentsTest : public test_support::GameTest {
 protected:
  GameObject* Add(const std::string& name) { return engine.CreateObject(name); }
  // An object whose components get their fields before they wake, as a scene's do.
  GameObject* Asleep(const std::string& name) {
    GameObject* o = engine.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  Engine engine;
};

TEST_F(GarageComponentsTest, ANavigationButtonTellsTheBackButtonTheFirstMenuItsFlagsName) {
  struct Case {
    std::vector<int> flags;  // isPaint .. isSpoiler, by number
    int sent;                // -1: nothing
  };
  // Where two flags are set, the lower number wins: {0, 2} sends 0 and {3, 4} sends 3. With no
  // flag set nothing is sent, but the objects are still switched.
  const Case cases[] = {{{5}, 5}, {{0, 2}, 0}, {{}, -1}, {{6}, 6}, {{3, 4}, 3}};
  for (const Case& c : cases) {
    GameObject* back = Add("Back");
    auto* probe = back->AddComponent<CamAnim>();  // a receiver of "myCondition" that keeps it
    // -1 is no menu's number, so a message that never came can be told from one that carried 0.
    probe->myCond = -1;
    GameObject* other = Add("Other");
    GameObject* next = Add("Next");
    next->SetActive(false);
    // The back button starts switched off, so OnClick has to turn it on and also get the number
    // through to its components.
    back->SetActive(false);
    auto* nav = Add("Nav")->AddComponent<OnClickCars>();
    nav->OtherObj = other;
    nav->NextObj = next;
    nav->BackButton = back;
    // The pointers stand in the order of the numbers sent, so setting flags[f] should make f
    // arrive.
    bool* flags[] = {&nav->isPaint, &nav->isCustom, &nav->isCars,   &nav->isKits,
                     &nav->isRims,  &nav->isTires,  &nav->isSpoiler};
    for (int f : c.flags) *flags[f] = true;
    nav->OnClick();
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(probe->myCond, c.sent);
  }
}

TEST_F(GarageComponentsTest, TheCustomisationBackStepMovesTheCameraOnlyFromThatMenu) {
  GameObject* cam = Add("Main Camera");
  // The back step is never handed this object and has to find the camera by itself, which the tag
  // and the Camera component allow.
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  auto* animation = cam->AddComponent<Animation>();
  AnimationClip clip;
  clip.name = "CamToCustom";
  clip.length = 1.0f;
  animation->clips.push_back(clip);
  auto* back = Add("Back")->AddComponent<CamAnim>();
  back->Anim = "CamToCustom";
  back->isReverse = true;
  back->myCondition(0);  // the paint menu is open
  back->OnClick();
  EXPECT_FALSE(animation->IsPlaying("CamToCustom"));
  // 1 is the number that isCustom sends in the navigation test above, so this is the menu whose
  // back step has a camera move to undo.
  back->myCondition(1);
  back->OnClick();
  EXPECT_TRUE(animation->IsPlaying("CamToCustom"));
  // Played in reverse, the clip has to start at its end: speed -1 from a normalized time of 1.
  // Started at 0 it would have nothing left to play.
  EXPECT_FLOAT_EQ(animation->State("CamToCustom")->speed, -1.0f);
  EXPECT_FLOAT_EQ(animation->State("CamToCustom")->normalizedTime(), 1.0f);
}

TEST_F(GarageComponentsTest, ADragSetsTheRotationsYFromHowFarThePointerWent) {
  auto* spin = Add("Rig")->AddComponent<touchRotateMouse>();
  spin->divider = 100;
  spin->ReferencePointX = 500;
  spin->ReferencePointY = 300;
  // The pointer went 20 in x and 50 in y; together that is 70, and 70 / 100 gives 0.7.
  EXPECT_FLOAT_EQ(spin->DragY(480, 350), 0.7f);
  EXPECT_FLOAT_EQ(spin->DragY(500, 300), 0.0f);
  spin->divider = 0;  // a scene slip turns nothing rather than dividing by zero
  EXPECT_FLOAT_EQ(spin->DragY(480, 350), 0.0f);
}

TEST_F(GarageComponentsTest, ASwipeSpinsTheObjectInItsOwnPlane) {
  GameObject* table = Add("Turntable");
  // The tilt about x stands the forward axis upright and leaves the right axis at (1, 0, 0). A
  // spin in the object's own plane then turns right and leaves forward alone.
  table->transform().SetLocalEulerAngles({-90, 0, 0});
  auto* swipe = table->AddComponent<SwipeScript>();
  Vector3 forward = table->transform().forward();
  swipe->Spin(3.0f, 0.0f);
  EXPECT_NEAR(glm::length(table->transform().forward() - forward), 0.0f, 1e-5f);
  swipe->Spin(0.0f, -2.0f);
  EXPECT_NEAR(glm::length(table->transform().forward() - forward), 0.0f, 1e-5f);
  // Ten degrees a unit: a net 10 degrees about the forward axis.
  Vector3 right = table->transform().right();
  // Three units one way and two the other leave 30 - 20 = 10 degrees, measured from where right
  // began. The dot product is clamped because rounding can carry it just past 1, where acos
  // returns NaN.
  EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(right, Vector3(1, 0, 0)), -1.0f, 1.0f))),
              10.0f, 1e-2f);
}

TEST_F(GarageComponentsTest, UpgradesSurviveARestartAndMaxOnTheThird) {
  Prefs::SetInt("Money", 5000);
  Prefs::SetString("Halcyon", "Unlocked");
  GameObject* o = Asleep("Speed");
  auto* speed = o->AddComponent<UpgradeCar>();
  speed->CarName = "Halcyon";
  speed->isSpeed = true;
  speed->DefaultSpeed = 180.0f;
  // Waking is what fills the store: the rating comes from DefaultSpeed, the price starts at 750
  // and the counter at 0.
  o->SetActive(true);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Halcyon_Speed"), 180.0f);
  EXPECT_EQ(Prefs::GetInt("Halcyon_SpeedPrice"), 750);
  EXPECT_EQ(Prefs::GetInt("Halcyon_SpeedCounter"), 0);
  speed->OnClick();
  speed->OnClick();
  // A new launch: a fresh button reads rating, price and level back.
  GameObject* again = Asleep("Speed2");
  auto* later = again->AddComponent<UpgradeCar>();
  later->CarName = "Halcyon";
  later->isSpeed = true;
  later->DefaultSpeed = 180.0f;
  again->SetActive(true);
  // Each purchase adds 5 to the rating and 200 to the price, so two of them lead from 180 to 190
  // and from 750 to 1150. The 180 set on the fresh button gives way to the stored rating.
  EXPECT_FLOAT_EQ(later->DefaultSpeed, 190.0f);
  EXPECT_EQ(later->UpgradePrice, 1150);
  later->OnClick();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Halcyon_Speed"), 195.0f);
  EXPECT_EQ(Prefs::GetInt("Halcyon_SpeedCounter"), 3);
  EXPECT_TRUE(later->Maxed);
  int money = Prefs::GetInt("Money");
  // A press on a maxed button must cost nothing. The sum below allows for three prices and no
  // fourth: 5000 - 2850 = 2150.
  later->OnClick();
  EXPECT_EQ(Prefs::GetInt("Money"), money);
  EXPECT_EQ(money, 5000 - 750 - 950 - 1150);
}

// ---- the race car on a track

class RaceCarLookTest : public test_support::GameTest {
 protected:
  // The scene source and the physics world both go into the engine here, before a test loads
  // Track1.
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  // An index left at 3 or 5 would still be there for the next test that loads a track.
  void TearDown() override {
    HandOver::PlayerIndex = 0;
    HandOver::EnemyIndex = 0;
    GameTest::TearDown();
  }
  // A path that leads nowhere reads as inactive, and so does an active object under an inactive
  // parent.
  bool Active(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    return o && o->activeInHierarchy();
  }
  // A missing object fails the test with its path and yields a default Color, so the remaining
  // checks still run. An object that is found must have a MeshRenderer.
  Color ColorAt(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? showcase::ColorOf(o->GetComponent<MeshRenderer>()->material()) : Color{};
  }
  // The engine holds a pointer to the loader. Members are destroyed in reverse order, so declaring
  // the loader first lets it outlive the engine.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(RaceCarLookTest, ThePlayersCarWearsTheStoredPaintPartsAndTopSpeed) {
  // The index and the name are set as a pair: 3 is Ridgeback's place in the roster.
  HandOver::PlayerIndex = 3;
  GameManager::CarName = "Ridgeback";
  GameManager::GameType = GameManager::kMission;
  Prefs::SetInt("Ridgeback_Color", 2);
  Prefs::SetInt("RidgebackSelectedKit", 2);
  Prefs::SetInt("RidgebackSelectedRim", 1);
  Prefs::SetInt("RidgebackSelectedTire", 2);
  // A stored 0 is not the same as no key: it fits Spoiler0, whereas a car without the key races
  // with no spoiler at all.
  Prefs::SetInt("RidgebackSelectedSpoiler", 0);
  Prefs::SetFloat("Ridgeback_Speed", 181.0f);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Track1", &error)) << error;
  const std::string car = "PlayerCars/Ridgeback/";
  auto* look = engine.FindPath("PlayerCars/Ridgeback")->GetComponent<SetGetColor>();
  ASSERT_NE(look, nullptr);
  Color blue = look->Colors[2];
  EXPECT_EQ(ColorAt(car + "Body"), blue);
  EXPECT_EQ(ColorAt(car + "Hood"), blue);
  // Paint has to reach the fitted parts too, so a flare of the chosen kit matches the body.
  EXPECT_EQ(ColorAt(car + "Kits/Kit2/FlareLF"), blue);
  EXPECT_TRUE(Active(car + "Kits/Kit2"));
  EXPECT_FALSE(Active(car + "Kits/Kit0"));
  EXPECT_TRUE(Active(car + "Spoilers/Spoiler0"));
  EXPECT_FALSE(Active(car + "Spoilers/Spoiler1"));
  for (const char* wheel : {"FL", "FR", "RL", "RR"})
    for (int n = 0; n < 3; ++n) {
      // All three rims and tires are checked on each of the four wheels, so a leftover stock part
      // shows up as well as a missing one. Rim 1 and tire 2 differ, which would expose a mix-up of
      // the two keys.
      EXPECT_EQ(Active(car + wheel + "/Rims/Rim" + std::to_string(n)), n == 1) << wheel << n;
      EXPECT_EQ(Active(car + wheel + "/Tires/Tire" + std::to_string(n)), n == 2) << wheel << n;
    }
  EXPECT_FLOAT_EQ(engine.FindWithTag("Player")->GetComponent<RaceCarController>()->maxspeed,
                  181.0f);
}

// With nothing stored, rims and tires fall back to number 0, but kits and spoilers fall back to
// none.
TEST_F(RaceCarLookTest, ACarNeverDressedRacesInItsStockLook) {
  GameManager::CarName = "SpeedBolt";
  // Taken before the load, so that Count looks only at lines logged from here on and earlier
  // output can't raise the number.
  std::size_t since = Log::NextLineNumber();
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Track1", &error)) << error;
  const std::string car = "PlayerCars/SpeedBolt/";
  EXPECT_EQ(Log::Count("No Color Selected", since), 1u);
  auto* look = engine.FindPath("PlayerCars/SpeedBolt")->GetComponent<SetGetColor>();
  EXPECT_EQ(ColorAt(car + "Body"), look->Colors[0]);
  for (int n = 0; n < 3; ++n) {
    EXPECT_FALSE(Active(car + "Kits/Kit" + std::to_string(n)));
    EXPECT_FALSE(Active(car + "Spoilers/Spoiler" + std::to_string(n)));
    EXPECT_EQ(Active(car + "FL/Rims/Rim" + std::to_string(n)), n == 0);
    EXPECT_EQ(Active(car + "RR/Tires/Tire" + std::to_string(n)), n == 0);
  }
}

// Each bad value is reported once with its key: 31 is beyond the palette, 7 beyond the three rims
// and -1 below zero. The fallback changes only what is shown, so the store still holds 31
// afterwards.
TEST_F(RaceCarLookTest, StoredIndicesOutsideTheShelvesAreReportedAndTheStockLookRaces) {
  GameManager::CarName = "SpeedBolt";
  Prefs::SetInt("SpeedBolt_Color", 31);
  Prefs::SetInt("SpeedBoltSelectedRim", 7);
  Prefs::SetInt("SpeedBoltSelectedKit", -1);
  std::size_t since = Log::NextLineNumber();
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Track1", &error)) << error;
  EXPECT_EQ(Log::Count("SpeedBolt_Color 31 names none", since), 1u);
  EXPECT_EQ(Log::Count("SpeedBoltSelectedRim 7 names none", since), 1u);
  EXPECT_EQ(Log::Count("SpeedBoltSelectedKit -1 names none", since), 1u);
  EXPECT_TRUE(Active("PlayerCars/SpeedBolt/FL/Rims/Rim0"));
  EXPECT_FALSE(Active("PlayerCars/SpeedBolt/FL/Rims/Rim1"));
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_Color"), 31);
}

TEST_F(RaceCarLookTest, TheRivalGetsAColourFromItsPaletteAndNoParts) {
  GameManager::GameType = GameManager::kMission;
  HandOver::EnemyIndex = 5;
  Prefs::SetInt("NightjarSelectedKit", 1);  // the player's parts are not the rival's
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("Track1", &error)) << error;
  auto* look = engine.FindPath("RivalCars/Nightjar")->GetComponent<SetGetColor>();
  ASSERT_NE(look, nullptr);
  Color body = ColorAt("RivalCars/Nightjar/Body");
  // The colour is not fixed in advance, so the test asks only that it be one of the palette's. The
  // hood must match the body, which rules out a separate choice for each piece.
  EXPECT_NE(std::find(look->Colors.begin(), look->Colors.end(), body), look->Colors.end());
  EXPECT_EQ(ColorAt("RivalCars/Nightjar/Hood"), body);
  EXPECT_FALSE(Active("RivalCars/Nightjar/Kits/Kit1"));
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

class CarNameLabelTest : public test_support::GameTest {
 protected:
  void TearDown() override {
    HandOver::PlayerIndex = 0;
    HandOver::EnemyIndex = 0;
    GameTest::TearDown();
  }
  // A label of the roster's names, its fields set before it wakes.
  GetCarName* MakeLabel(bool isPlayer, std::vector<std::string> rivals = {}) {
    GameObject* o = engine.CreateObject("CarName");
    o->SetActive(false);
    auto* name = o->AddComponent<GetCarName>();
    // The label sits on the same object, so it is in place when SetActive(true) wakes GetCarName,
    // which then writes the text and the HandOver index.
    name->CarLabel = o->AddComponent<Label>();
    name->CarNames = {"SpeedBolt", "Copperhead", "Tidewater", "Ridgeback"};
    name->EnemyCarNames = std::move(rivals);
    name->isPlayer = isPlayer;
    o->SetActive(true);
    return name;
  }
  Engine engine;
};

TEST_F(CarNameLabelTest, ThePlayersLabelNamesTheStoredCarAndHandsItOn) {
  Prefs::SetInt("SelectedIndex", 2);
  GetCarName* name = MakeLabel(true);
  EXPECT_EQ(name->CarLabel->text, "Tidewater");
  EXPECT_EQ(HandOver::PlayerIndex, 2);
}

TEST_F(CarNameLabelTest, AStoredIndexPastTheRosterRacesTheFirstCar) {
  Prefs::SetInt("SelectedIndex", 9);
  // Starting from 9 shows that the 0 expected below was really written and is not just the value
  // HandOver began with.
  HandOver::PlayerIndex = 9;
  std::size_t since = Log::NextLineNumber();
  GetCarName* name = MakeLabel(true);
  EXPECT_EQ(name->CarLabel->text, "SpeedBolt");
  EXPECT_EQ(HandOver::PlayerIndex, 0);
  EXPECT_EQ(Log::Count("SelectedIndex 9 names no car", since), 1u);
  // The fallback goes to the label and HandOver alone; the stored 9 is left as it was.
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 9);
}

TEST_F(CarNameLabelTest, ARivalsCarIsDrawnBelowTheRivalListsLength) {
  // The choice varies, so it is repeated to give a bad index a chance to appear. The rival list
  // only sets the range: with two entries the label reads SpeedBolt or Copperhead, not "a" or "b".
  for (int k = 0; k < 20; ++k) {
    GetCarName* name = MakeLabel(false, {"a", "b"});
    EXPECT_GE(HandOver::EnemyIndex, 0);
    EXPECT_LT(HandOver::EnemyIndex, 2);
    EXPECT_EQ(name->CarLabel->text, name->CarNames[HandOver::EnemyIndex]);
  }
}

TEST_F(CarNameLabelTest, TheSelectionShowsItsModelAndPanelWhenCreated) {
  Prefs::SetInt("SelectedIndex", 1);
  std::vector<GameObject*> models, specs;
  for (int i = 0; i < 3; ++i) {
    models.push_back(engine.CreateObject("Model" + std::to_string(i)));
    specs.push_back(engine.CreateObject("Spec" + std::to_string(i)));
  }
  GameObject* o = engine.CreateObject("Enabler");
  // Asleep until both lists are filled, since the enabler applies the stored index when it wakes.
  o->SetActive(false);
  auto* enabler = o->AddComponent<SelectedEnabler>();
  enabler->CarInUse = models;
  enabler->CarSpecs = specs;
  o->SetActive(true);
  for (int i = 0; i < 3; ++i) {
    // One index drives both lists: with 1 stored, Model1 and Spec1 are on and the other four
    // objects are off.
    EXPECT_EQ(models[i]->activeSelf(), i == 1);
    EXPECT_EQ(specs[i]->activeSelf(), i == 1);
  }
  EXPECT_EQ(enabler->CarToSelect, 1);
}

}  // namespace
}  // namespace cw
