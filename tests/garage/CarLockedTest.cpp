/*
 * Plays the classic garage by tapping screen points and checks locks, purchases, colours and
 * selection. Prefs are set first, then Open loads the scene, ShowCar pages to a car and Tap
 * presses a control. Results are read from the CarLocked component, the store, the sounds and the
 * list of controls drawn in the last GUI pass. Some tests build a car sheet by hand, switched off
 * until its fields are filled in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/CarLocked.h"
#include "garage/CarPager.h"
#include "garage/GarageGUI.h"
#include "platform/components/AudioSource.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The classic garage scene as the player gets it, driven by taps at 1280 x 800.
class CarLockedTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  // Call this before Clips, ShowCar or Car: it loads the scene they look into and sets the sounds
  // pointer. Stored values that a sheet should start with must be written earlier.
  void Open() {
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    engine.Frame();
    sounds = engine.FindPath("Main Camera")->GetComponent<AudioSource>();
    ASSERT_NE(sounds, nullptr);
    Heard(sounds);
  }
  // A press and a release, with a frame for each so that the GUI sees both states of the pointer.
  void Tap(Vector2 at) {
    engine.input().SetPointer(at, true);
    engine.Frame();
    engine.input().SetPointer(at, false);
    engine.Frame();
  }
  CarLocked* Car(const std::string& name) {
    return engine.FindPath("Cars/" + name)->GetComponent<CarLocked>();
  }
  std::vector<std::string> Clips() {
    std::vector<std::string> clips;
    for (const OneShot& s : Heard(sounds)) clips.push_back(s.clip.id);
    return clips;
  }
  // Pages forward until the pager shows the index, which must therefore be one that paging can
  // reach. The frame afterwards lets the new car's sheet be drawn before a tap.
  void ShowCar(int index) {
    auto* pager = engine.FindPath("Cars")->GetComponent<CarPager>();
    while (pager->Index != index) pager->fwd();
    engine.Frame();
  }

  // Buy and select are reached at the same point; which one a tap hits depends on whether the car
  // on show is locked.
  static constexpr Vector2 kBuyOrSelect{1050, 718};
  static constexpr Vector2 kSwatch{676, 590};
  static constexpr Vector2 kNextColor{831, 590};
  static constexpr Vector2 kPreviousColor{521, 590};

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
  AudioSource* sounds = nullptr;
};

// A car's first sheet stores its lock state; a stored word decides later ones, and a word that
// is neither car word leaves what the scene set.
TEST_F(CarLockedTest, TheStoredCarStateDecidesLockAndShowWhenASheetIsCreated) {
  // The scene fields are set against the expected result where a stored word should win. In the
  // last row "UnLocked" matches neither word, so locked stays false, show stays true and the store
  // keeps the odd spelling.
  struct Case {
    const char* stored;
    bool sceneLocked, sceneShow;
    bool locked, show;
    const char* after;
  } cases[] = {
      {"", false, false, true, true, "Locked"},
      {"Locked", false, false, true, true, "Locked"},
      {"Unlocked", true, true, false, false, "Unlocked"},
      {"UnLocked", false, true, false, true, "UnLocked"},
  };
  for (const Case& c : cases) {
    // The first row writes nothing, so its sheet finds no key and has to store "Locked" itself.
    if (*c.stored) Prefs::SetString("Tidewater", c.stored);
    GameObject* o = engine.CreateObject(std::string("Sheet ") + c.stored);
    // Off while the fields are filled in; the sheet reads its car's state when it is switched on
    // below.
    o->SetActive(false);
    auto* car = o->AddComponent<CarLocked>();
    car->CarName = "Tidewater";
    car->locked = c.sceneLocked;
    car->show = c.sceneShow;
    o->SetActive(true);
    EXPECT_EQ(car->locked, c.locked) << c.stored;
    EXPECT_EQ(car->show, c.show) << c.stored;
    EXPECT_EQ(Prefs::GetString("Tidewater"), c.after) << c.stored;
    engine.Destroy(o);
  }
}

// The always-free car is unlocked whatever was stored; the screen's own default names a car
// this roster does not have, so the scene names the roster's free car.
TEST_F(CarLockedTest, TheFreeCarIsUnlockedEveryTimeItsSheetIsCreated) {
  Prefs::SetString("SpeedBolt", "Locked");
  Prefs::SetString("Corvette", "Locked");
  Open();
  EXPECT_FALSE(Car("SpeedBolt")->locked);
  EXPECT_EQ(Prefs::GetString("SpeedBolt"), "Unlocked");
  EXPECT_EQ(Prefs::GetString("Corvette"), "Locked") << "not a car of this scene";
  // A sheet made outside the scene keeps the component's default free car, so here Corvette is
  // unlocked although the scene's sheets left it alone.
  GameObject* o = engine.CreateObject("Classic");
  o->SetActive(false);
  auto* classic = o->AddComponent<CarLocked>();
  classic->CarName = "Corvette";
  o->SetActive(true);
  EXPECT_FALSE(classic->locked);
  EXPECT_EQ(Prefs::GetString("Corvette"), "Unlocked");
}

// The car costs 3000 and the balance must be greater: exactly 3000 buys nothing, 3001 leaves 1 and
// 9000 leaves 6000.
TEST_F(CarLockedTest, OnlyMoreThanThePriceBuysAndTheWalletFollows) {
  struct Case {
    int balance;
    bool sold;
    int after;
  } cases[] = {{2999, false, 2999}, {3000, false, 3000}, {3001, true, 1}, {9000, true, 6000}};
  for (const Case& c : cases) {
    // A new store per row, so a car bought in one row isn't already owned in the next. Prefs is
    // handed a plain pointer, so it must be pointed at the new store before anything is written.
    store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt("Money", c.balance);
    Open();
    ShowCar(2);
    Tap(kBuyOrSelect);
    EXPECT_EQ(Prefs::GetInt("Money"), c.after) << c.balance;
    EXPECT_EQ(Prefs::GetString("Tidewater"), c.sold ? "Unlocked" : "Locked") << c.balance;
    EXPECT_EQ(Car("Tidewater")->locked, !c.sold) << c.balance;
    EXPECT_EQ(Prefs::HasKey("1stCar"), c.sold) << c.balance;
    EXPECT_EQ(Clips(), std::vector<std::string>{c.sold ? "audio/purchase" : "audio/click"})
        << c.balance;
    EXPECT_EQ(engine.FindPath("Canvas/TopBar/Money")->GetComponent<Label>()->text,
              std::to_string(c.after))
        << "the wallet follows a purchase at once";
    EXPECT_FALSE(Prefs::HasKey("SelectedIndex"));
  }
}

TEST_F(CarLockedTest, ABoughtCarShowsItsOwnedControlsInTheSamePass) {
  Prefs::SetInt("Money", 5000);
  Open();
  ShowCar(1);
  Tap(kBuyOrSelect);
  std::vector<std::string> buttons;
  // Order matters, as the list holds the buttons as drawn. BuyStyle followed by SelectStyle and
  // the colour arrows shows that the purchase took effect midway through one pass.
  for (const GuiDraw& d : engine.gui().lastPass())
    if (d.kind == GuiDraw::Kind::Button) buttons.push_back(d.style);
  EXPECT_EQ(buttons,
            (std::vector<std::string>{"R_Arrow", "L_Arrow", "BackStyle", "BuyStyle", "ColorButton",
                                      "SelectStyle", "NextStyle", "PrevStyle"}));
  EXPECT_EQ(engine.sceneName(), "Menu") << "the purchase's tap does not also select";
}

TEST_F(CarLockedTest, TheColourArrowsWrapAndPaintButStoreOnlyOnSelect) {
  Open();
  CarLocked* car = Car("SpeedBolt");
  ASSERT_EQ(car->Colors.size(), 8u) << "the car's own palette: its stock paint and seven more";
  auto* body = engine.FindPath("Cars/SpeedBolt/Body")->GetComponent<MeshRenderer>();
  // With eight colours, stepping back from 0 wraps to 7 and the next step forward wraps to 0; two
  // more steps reach 2, the value that select stores.
  Tap(kPreviousColor);
  EXPECT_EQ(car->ColorIndex, 7);
  EXPECT_EQ(body->GetColor("_Color"), car->Colors[7]);
  Tap(kNextColor);
  EXPECT_EQ(car->ColorIndex, 0);
  Tap(kNextColor);
  Tap(kNextColor);
  EXPECT_EQ(body->GetColor("_Color"), car->Colors[2]);
  EXPECT_FALSE(Prefs::HasKey("SpeedBolt_Color"));
  EXPECT_EQ(Clips().size(), 4u);
  // A value unlike this car's index of 0, so a select that wrote the selection would show.
  Prefs::SetInt("SelectedIndex", 4);
  Tap(kBuyOrSelect);
  engine.Frame();
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_Color"), 2);
  EXPECT_EQ(GameManager::CarName.get(), "SpeedBolt");
  EXPECT_EQ(HandOver::PlayerIndex.get(), 0);
  EXPECT_EQ(Prefs::GetInt("HasCar"), 1);
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 4) << "this screen never changes the selection";
  EXPECT_EQ(engine.sceneName(), "NewMenu");
}

TEST_F(CarLockedTest, AStoredColourPaintsTheCarWhenItsSheetIsShown) {
  // The key is the car's name followed by "_Color", the same form that select writes.
  Prefs::SetInt("Nightjar_Color", 3);
  Open();
  ShowCar(5);
  CarLocked* car = Car("Nightjar");
  EXPECT_EQ(car->ColorIndex, 3);
  auto* body = engine.FindPath("Cars/Nightjar/Body")->GetComponent<MeshRenderer>();
  EXPECT_EQ(body->GetColor("_Color"), car->Colors[3]);
}

TEST_F(CarLockedTest, ALockedCarCannotBeSelected) {
  Prefs::SetString("Emberline", "Locked");
  Open();
  ShowCar(4);
  CarLocked* car = Car("Emberline");
  car->show = false;  // its select button drawn, as a scene could leave it
  // A marker: were the locked car handed over, its own index would replace the 6.
  HandOver::PlayerIndex = 6;
  Tap(kBuyOrSelect);
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(HandOver::PlayerIndex.get(), 6);
  EXPECT_EQ(GameManager::CarName.get(), "");
  EXPECT_FALSE(Prefs::HasKey("HasCar"));
}

TEST_F(CarLockedTest, TheSwatchHidesTheArrowsAndTheBackButton) {
  Open();
  auto* garage = engine.FindPath("Main Camera")->GetComponent<GarageGUI>();
  Tap(kSwatch);
  EXPECT_TRUE(garage->hide);
  // The tap's own pass may have drawn the arrows before hide was set; one more frame gives a pass
  // drawn with it set throughout.
  engine.Frame();
  for (const GuiDraw& d : engine.gui().lastPass())
    EXPECT_TRUE(d.style != "R_Arrow" && d.style != "L_Arrow" && d.style != "BackStyle") << d.style;
  engine.FindPath("Main Camera")->SendMessage(msg::ShowBack);
  EXPECT_FALSE(garage->hide);
}

// The screen's own back button loads the screen afresh, so a player who paged on sees the stored
// selection again; the scene leads out through its Exit control instead.
TEST_F(CarLockedTest, TheBackButtonClicksAndLoadsTheScreenAfresh) {
  Open();
  auto* garage = engine.FindPath("Main Camera")->GetComponent<GarageGUI>();
  // Moves the back button to a free spot; the tap at 640, 140 is the middle of this rectangle. No
  // selection is stored, so the fresh load returns from car 3 to car 0.
  garage->BackR = {600, 100, 80, 80};
  ShowCar(3);
  Tap({640, 140});
  EXPECT_EQ(engine.sceneName(), "Menu");
  EXPECT_EQ(engine.FindPath("Cars")->GetComponent<CarPager>()->Index, 0);
  EXPECT_TRUE(engine.FindPath("Cars/SpeedBolt")->activeSelf());
}

// Both screens stretch the design space per axis: on a 2400 x 1080 screen a rectangle keeps
// its share of the width and of the height.
TEST_F(CarLockedTest, TheScreenStretchesTheDesignSpacePerAxis) {
  Open();
  engine.SetScreenSize(2400, 1080);
  engine.Frame();
  // Without these flags the loop would pass even if neither control had been drawn.
  bool sawArrow = false, sawSelect = false;
  for (const GuiDraw& d : engine.gui().lastPass()) {
    if (d.style == "R_Arrow") {
      sawArrow = true;
      // Width scales by 2400 / 1280 = 1.875 and height by 1080 / 800 = 1.35, so x 1160 becomes
      // 2175 and a height of 90 becomes 121.5. A single common factor would fail one of the two
      // checks.
      EXPECT_FLOAT_EQ(d.screenRect.x, 1160.0f * 2400 / 1280);
      EXPECT_FLOAT_EQ(d.screenRect.height, 90.0f * 1080 / 800);
    }
    if (d.style == "SelectStyle") {
      sawSelect = true;
      EXPECT_FLOAT_EQ(d.screenRect.x + d.screenRect.width, 1240.0f * 2400 / 1280);
      EXPECT_FLOAT_EQ(d.screenRect.y + d.screenRect.height, 766.0f * 1080 / 800);
    }
  }
  EXPECT_TRUE(sawArrow);
  EXPECT_TRUE(sawSelect);
}

}  // namespace
}  // namespace cw
