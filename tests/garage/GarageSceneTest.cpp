/*
 * Drives the game's own Garage scene through its buttons and checks what ends up on show, in Prefs
 * and in HandOver. A test writes the store first, calls Open to load the scene, and then clicks
 * controls by their path, with a frame run after each click so its effects can be checked.
 * CarManager decides which car is on show, while the CarLockedNew on each spec panel handles that
 * car's purchase, parts and paint. What has to last is kept under keys that begin with the car's
 * name, such as SpeedBoltKit1, so tests can prepare a car or check it without touching the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/CarLockedNew.h"
#include "garage/CarManager.h"
#include "garage/Showcase.h"
#include "garage/UpgradeCar.h"
#include "platform/base/Log.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// A position here is the car's roster index, as used by SelectedIndex, HandOver::PlayerIndex and
// the CarN and SpecsN objects; kPrices runs in the same order, so car 3 is Ridgeback at 5000. The
// names also serve as model names and as the start of store keys.
const char* const kNames[] = {"SpeedBolt", "Copperhead", "Tidewater",  "Ridgeback",
                              "Emberline", "Nightjar",   "Quillstorm", "Halcyon"};
const int kPrices[] = {0, 1500, 3000, 5000, 8000, 12000, 18000, 25000};

// The garage as the game ships it: its scene file, loaded into an engine of its own.
class GarageSceneTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  // PlayerIndex is static, so a car chosen in one test would otherwise still be chosen in the
  // next.
  void TearDown() override {
    HandOver::PlayerIndex = 0;
    GameTest::TearDown();
  }

  // Anything a test wants the scene to find in the store must be written before this call. A
  // failed ASSERT returns from this helper only, not from the test that called it.
  void Open() {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Garage", &error)) << error;
    engine.Frame();
  }
  // A missing path fails the test by name and still returns null. Objects that are switched off
  // are found too, which the checks on activeSelf depend on.
  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Active(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    return o && o->activeInHierarchy();
  }
  void Click(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr);
    // The path may end at a Button or at a Toggle, such as an entry of the car list. Click must
    // return true, so a press that the control turns down fails here and not at some later check.
    ASSERT_TRUE(o->GetComponent<Button>() ? o->GetComponent<Button>()->Click()
                                          : o->GetComponent<Toggle>()->Click())
        << path;
    engine.Frame();
  }
  // The car list opened from the main panel, and one car of it shown.
  void OpenCarList() { Click("Canvas/BottomBar/Cars"); }
  // Works on the list that OpenCarList has opened. Picking a car shows it, and also selects it if
  // it is owned.
  void Pick(int i) { Click("Canvas/Cars/Car" + std::to_string(i)); }
  // The car list left by the back button: the garage comes back to the car raced.
  void LeaveCarList() { Click("Canvas/Back"); }
  // One panel of the customisation menu ("Kits", "Rims", "Tires", "Spoilers", "Paint").
  void OpenCustom(const std::string& panel) {
    // Starts from the main panel. After an earlier visit the tests click Back twice first, once to
    // leave the panel and once to leave the menu.
    Click("Canvas/BottomBar/Custom");
    Click("Canvas/Custom/" + panel);
  }
  // Long enough for a buy panel's clip to take it out.
  void Settle() { engine.RunFor(0.5); }
  CarManager* Manager() { return At("Garage")->GetComponent<CarManager>(); }
  // A car's logic sits on its spec panel and not on its model. Tests also use this to call it
  // directly, past the buttons.
  CarLockedNew* Car(int i) {
    return At("Canvas/Specs/Specs" + std::to_string(i))->GetComponent<CarLockedNew>();
  }
  std::string Spec(int i) { return "Canvas/Specs/Specs" + std::to_string(i); }
  std::string Model(int i) { return std::string("Showroom/Upright/") + kNames[i]; }
  // The one car model and the one spec panel on show.
  int ShownModel() {
    // -1 means that no car is on show. A second active model fails the test, and the last one
    // found is returned.
    int shown = -1;
    for (int i = 0; i < 8; ++i)
      if (Active(Model(i))) {
        EXPECT_EQ(shown, -1) << "two cars on show";
        shown = i;
      }
    return shown;
  }
  Color BodyColor(int i) {
    auto* body = At(Model(i) + "/Body")->GetComponent<MeshRenderer>();
    return showcase::ColorOf(body->material());
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// ---- the roster and a fresh installation

TEST_F(GarageSceneTest, AFreshInstallationOwnsOnlyTheFirstCarAndShowsIt) {
  Open();
  EXPECT_EQ(ShownModel(), 0);
  EXPECT_TRUE(Active(Spec(0)));
  // Loading alone writes this key; the first car is owned without a purchase.
  EXPECT_EQ(Prefs::GetString("SpeedBolt"), "Unlocked");
  EXPECT_FALSE(Active(Spec(0) + "/BuyMenu"));
  EXPECT_EQ(GameManager::CarName, std::string("SpeedBolt"));
  EXPECT_TRUE(At("Canvas/Cars/Car0")->GetComponent<Toggle>()->value());
  // Every other car, once shown, is stored locked and offers itself for its price.
  OpenCarList();
  for (int i = 1; i < 8; ++i) {
    // Each click moves on by one car, so i counts the clicks and names the car expected. This ties
    // model, panel, price, index and label to one place in the roster.
    Click("Canvas/Cars/Next");
    EXPECT_EQ(ShownModel(), i);
    EXPECT_EQ(Prefs::GetString(kNames[i]), "Locked") << kNames[i];
    EXPECT_TRUE(Active(Spec(i) + "/BuyMenu")) << kNames[i];
    EXPECT_EQ(Car(i)->CarPrice, kPrices[i]);
    EXPECT_EQ(Car(i)->myCarIndex, i);
    EXPECT_EQ(At(Spec(i) + "/Name")->GetComponent<Label>()->text, kNames[i]);
  }
  // Browsing locked cars leaves the selection on the owned one.
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 0);
  EXPECT_EQ(HandOver::PlayerIndex, 0);
}

// Previous from car 0 gives 7 and not -1, and Next from 7 gives 0. Eight more clicks make one full
// round and end at 0 again.
TEST_F(GarageSceneTest, PagingRunsRoundTheRosterAtBothEnds) {
  Open();
  OpenCarList();
  Click("Canvas/Cars/Previous");
  EXPECT_EQ(ShownModel(), 7);
  Click("Canvas/Cars/Next");
  EXPECT_EQ(ShownModel(), 0);
  for (int i = 0; i < 8; ++i) Click("Canvas/Cars/Next");
  EXPECT_EQ(ShownModel(), 0);
}

TEST_F(GarageSceneTest, AStoredIndexOutsideTheRosterShowsTheFirstCarAndKeepsTheValue) {
  Prefs::SetInt("SelectedIndex", 42);
  // Noted before Open, as the report is logged during the load.
  std::size_t since = Log::NextLineNumber();
  Open();
  EXPECT_EQ(ShownModel(), 0);
  EXPECT_EQ(Log::Count("CarManager: the stored SelectedIndex 42 names no car", since), 1u);
  // Showing car 0 selects it, which is the sound fallback: the owned car every install has.
  EXPECT_EQ(HandOver::PlayerIndex, 0);
}

// ---- buying a car

struct CarSale {
  int money;
  int car;
  // Whether the money covers the price; having exactly the price counts as enough.
  bool sold;
};

// Runs the same test body once for each row of Balances, each time with a fresh fixture and a
// newly loaded scene.
class CarSaleTest : public GarageSceneTest, public ::testing::WithParamInterface<CarSale> {};

TEST_P(CarSaleTest, ABuyTakesThePriceOnceOrShowsTheShortfall) {
  const CarSale c = GetParam();
  Prefs::SetInt("Money", c.money);
  Open();
  OpenCarList();
  Pick(c.car);
  Click(Spec(c.car) + "/BuyMenu/Buy");
  // A sold car's buy panel stays active until its clip ends, so checking at once that it is gone
  // would come too early.
  Settle();
  int price = kPrices[c.car];
  if (c.sold) {
    EXPECT_EQ(Prefs::GetInt("Money"), c.money - price);
    EXPECT_EQ(Prefs::GetString(kNames[c.car]), "Unlocked");
    EXPECT_EQ(Prefs::GetInt("SelectedIndex"), c.car);
    EXPECT_EQ(HandOver::PlayerIndex, c.car);
    EXPECT_EQ(GameManager::CarName, std::string(kNames[c.car]));
    EXPECT_FALSE(Active(Spec(c.car) + "/BuyMenu"));
    EXPECT_FALSE(Active(Spec(c.car) + "/Prompt"));
    EXPECT_EQ(At("Canvas/TopBar/Money")->GetComponent<Label>()->text,
              std::to_string(c.money - price));
    // A second press on the car owned now costs nothing.
    Car(c.car)->BuyOrSelect();
    // The direct call doesn't go through the hidden button, so it is the car's owned state that
    // prevents a second charge.
    EXPECT_EQ(Prefs::GetInt("Money"), c.money - price);
  } else {
    EXPECT_EQ(Prefs::GetInt("Money"), c.money);
    EXPECT_EQ(Prefs::GetString(kNames[c.car]), "Locked");
    EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 0);
    EXPECT_EQ(HandOver::PlayerIndex, 0);
    ASSERT_TRUE(Active(Spec(c.car) + "/Prompt"));
    // The prompt gives the shortfall and not the price: 1499 coins against 1500 ask for 1 more,
    // and 0 against 5000 ask for 5000.
    EXPECT_EQ(At(Spec(c.car) + "/Prompt")->GetComponent<Label>()->text,
              "you need " + std::to_string(price - c.money) + " more coins to buy this car");
    Click(Spec(c.car) + "/Prompt/OK");
    EXPECT_FALSE(Active(Spec(c.car) + "/Prompt"));
  }
}

// 1500 and 1499 lie on either side of car 1's price, which pins down that exact money is enough.
// 24999 is one short of the dearest car, and 5001 leaves a single coin.
INSTANTIATE_TEST_SUITE_P(Balances, CarSaleTest,
                         ::testing::Values(CarSale{1500, 1, true}, CarSale{1499, 1, false},
                                           CarSale{30000, 7, true}, CarSale{0, 3, false},
                                           CarSale{24999, 7, false}, CarSale{5001, 3, true}));

TEST_F(GarageSceneTest, GoingBackToAnOwnedCarSelectsItAgain) {
  Prefs::SetInt("Money", 4000);
  Open();
  OpenCarList();
  Pick(2);
  Click(Spec(2) + "/BuyMenu/Buy");
  Pick(5);  // locked: shown, not selected
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 2);
  // Picking an owned car writes the selection at once, with no buy step, whereas locked car 5 left
  // it at 2.
  Pick(0);
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 0);
  EXPECT_EQ(GameManager::CarName, std::string("SpeedBolt"));
  Pick(2);
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), 2);
  EXPECT_EQ(HandOver::PlayerIndex, 2);
}

// ---- the parts shop

TEST_F(GarageSceneTest, AFreshCarStoresEveryPartLockedButItsStockRimAndTire) {
  Open();
  for (const char* family : {"Kit", "Rim", "Tire", "Spoiler"})
    for (int n = 0; n < 3; ++n) {
      std::string key = std::string("SpeedBolt") + family + std::to_string(n);
      // Of the twelve keys only Rim0 and Tire0 start out owned. Kit0 and Spoiler0 are goods for
      // sale like the rest, despite their number.
      bool stock = n == 0 && (family == std::string("Rim") || family == std::string("Tire"));
      // Parts are stored as "UnLocked" with a capital L, cars as "Unlocked". The comparison is
      // exact, so the two spellings can't be exchanged.
      EXPECT_EQ(Prefs::GetString(key), stock ? "UnLocked" : "Locked") << key;
    }
  for (int n = 0; n < 3; ++n) {
    // The model agrees with the store: no kit and no spoiler, but rim 0 and tire 0 are fitted.
    EXPECT_FALSE(Active(Model(0) + "/Kits/Kit" + std::to_string(n)));
    EXPECT_FALSE(Active(Model(0) + "/Spoilers/Spoiler" + std::to_string(n)));
    EXPECT_EQ(Active(Model(0) + "/Rims/Rim" + std::to_string(n)), n == 0);
    EXPECT_EQ(Active(Model(0) + "/Tires/Tire" + std::to_string(n)), n == 0);
  }
}

TEST_F(GarageSceneTest, APartIsPreviewedThenBoughtOnceAndFitted) {
  Prefs::SetInt("Money", 2000);
  Open();
  OpenCustom("Kits");
  EXPECT_TRUE(Active("Canvas/Kits"));
  EXPECT_TRUE(Active("Canvas/Back"));
  Click("Canvas/Kits/Part1");
  EXPECT_TRUE(Active(Model(0) + "/Kits/Kit1"));
  EXPECT_TRUE(Active(Spec(0) + "/KitBuy1"));
  // A preview changes the model and opens the offer but writes no selection; that key first
  // appears with the purchase.
  EXPECT_FALSE(Prefs::HasKey("SpeedBoltSelectedKit"));
  Click(Spec(0) + "/KitBuy1/Buy");
  Settle();
  // Kit 1 costs 900, so 2000 - 900 = 1100. The sale writes two keys, one for owning the part and
  // one for having it fitted.
  EXPECT_EQ(Prefs::GetInt("Money"), 1100);
  EXPECT_EQ(Prefs::GetString("SpeedBoltKit1"), "UnLocked");
  EXPECT_EQ(Prefs::GetInt("SpeedBoltSelectedKit"), 1);
  EXPECT_FALSE(Active(Spec(0) + "/KitBuy1"));
  // Bought twice, paid once.
  Car(0)->BuyBodyKit(1, 900);
  EXPECT_EQ(Prefs::GetInt("Money"), 1100);
  // Browsing an owned part fits it at once, without a buy panel.
  Click("Canvas/Back");
  Click("Canvas/Custom/Rims");
  Click("Canvas/Rims/Part0");
  // Rim 0 is the stock part and owned from the start, so one click is enough to store it as
  // fitted.
  EXPECT_EQ(Prefs::GetInt("SpeedBoltSelectedRim"), 0);
  EXPECT_FALSE(Active(Spec(0) + "/RimBuy0"));
}

TEST_F(GarageSceneTest, APartTooDearShowsTheShortfallAndChangesNothing) {
  // One coin less than the 1100 that spoiler 2 costs, the smallest possible shortfall.
  Prefs::SetInt("Money", 1099);
  Open();
  OpenCustom("Spoilers");
  Click("Canvas/Spoilers/Part2");
  Click(Spec(0) + "/SpoilerBuy2/Buy");
  EXPECT_EQ(Prefs::GetInt("Money"), 1099);
  EXPECT_EQ(Prefs::GetString("SpeedBoltSpoiler2"), "Locked");
  EXPECT_FALSE(Prefs::HasKey("SpeedBoltSelectedSpoiler"));
  ASSERT_TRUE(Active(Spec(0) + "/Prompt"));
  EXPECT_EQ(At(Spec(0) + "/Prompt")->GetComponent<Label>()->text,
            "you need 1 more coins to buy this car");
  // After a refusal the offer stays open behind the prompt; after a sale it goes away.
  EXPECT_TRUE(Active(Spec(0) + "/SpoilerBuy2"));
}

TEST_F(GarageSceneTest, LeavingThePartsShopUndoesAPreviewAndClosesItsBuyPanel) {
  Open();
  OpenCustom("Spoilers");
  Click("Canvas/Spoilers/Part1");
  EXPECT_TRUE(Active(Model(0) + "/Spoilers/Spoiler1"));
  EXPECT_TRUE(Active(Spec(0) + "/SpoilerBuy1"));
  // The first Back leads from the spoiler shelf to the customisation menu and clears the preview
  // on the way. The second, further down, leads from that menu to the main panel.
  Click("Canvas/Back");
  EXPECT_FALSE(Active(Model(0) + "/Spoilers/Spoiler1"));
  EXPECT_FALSE(Active(Spec(0) + "/SpoilerBuy1"));
  EXPECT_FALSE(Active("Canvas/Spoilers"));
  EXPECT_TRUE(Active("Canvas/Custom"));
  Click("Canvas/Back");
  EXPECT_FALSE(Active("Canvas/Custom"));
  EXPECT_FALSE(Active("Canvas/Back"));
  EXPECT_TRUE(Active("Canvas/BottomBar"));
  EXPECT_TRUE(Active("Canvas/Exit"));
}

// A part's offer closed by its own button leaves by its clip, sliding down, then goes.
TEST_F(GarageSceneTest, APartsOfferClosedLeavesByItsClip) {
  Open();
  OpenCustom("Rims");
  Click("Canvas/Rims/Part2");
  // Waits before reading the button's position, so that laidOut is where it rests and not a point
  // on its way in.
  Settle();
  auto* buy = At(Spec(0) + "/RimBuy2/Buy")->GetComponent<Button>();
  const float laidOut = buy->rect.y;
  Click(Spec(0) + "/RimBuy2/Close");
  engine.Frame();
  EXPECT_TRUE(Active(Spec(0) + "/RimBuy2"));
  // y grows downwards, so a larger value means the button has begun to slide. The panel must still
  // be active at this point, or the clip would not be seen.
  EXPECT_GT(buy->rect.y, laidOut);
  Settle();
  EXPECT_FALSE(Active(Spec(0) + "/RimBuy2"));
  // The clip moves the button's own rect, so its position has to be put back at the end. Otherwise
  // the next opening would begin from the shifted place.
  EXPECT_EQ(buy->rect.y, laidOut) << "put away where it was laid out";
}

TEST_F(GarageSceneTest, SwitchingCarsInThePartsShopLeavesNoPreviewBehind) {
  Prefs::SetInt("Money", 10000);
  Open();
  OpenCarList();
  Pick(1);
  Click(Spec(1) + "/BuyMenu/Buy");
  LeaveCarList();
  OpenCustom("Kits");
  Click("Canvas/Kits/Part2");  // previewed on car 1, not bought
  ASSERT_TRUE(Active(Spec(1) + "/KitBuy2"));
  // SelectIt changes the car without going through Back, so the switch itself has to undo the
  // preview and close the offer.
  Manager()->SelectIt(0);
  engine.Frame();
  EXPECT_TRUE(Active(Spec(0)));
  // Reads activeSelf because the whole panel of car 1 is hidden by now, and Active would be false
  // even if the offer had been left open.
  EXPECT_FALSE(At(Spec(1) + "/KitBuy2")->activeSelf());
  Manager()->SelectIt(1);
  engine.Frame();
  EXPECT_FALSE(Active(Model(1) + "/Kits/Kit2"));
  EXPECT_FALSE(Active(Spec(1) + "/KitBuy2"));
  // Only the 1500 for car 1 is gone; the previewed kit cost nothing.
  EXPECT_EQ(Prefs::GetInt("Money"), 8500);
}

TEST_F(GarageSceneTest, AStoredPartIndexOutsideTheShelfIsReportedAndShowsTheStockLook) {
  Prefs::SetInt("SpeedBoltSelectedKit", 9);
  Prefs::SetInt("SpeedBoltSelectedRim", -3);
  std::size_t since = Log::NextLineNumber();
  Open();
  // A lower bound, unlike the exact counts elsewhere: the same key may be reported more than once
  // while the scene starts.
  EXPECT_GE(Log::Count("SpeedBoltSelectedKit 9 names no part", since), 1u);
  EXPECT_GE(Log::Count("SpeedBoltSelectedRim -3 names no part", since), 1u);
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(Active(Model(0) + "/Kits/Kit" + std::to_string(n)));
  EXPECT_TRUE(Active(Model(0) + "/Rims/Rim0"));
  EXPECT_EQ(Prefs::GetInt("SpeedBoltSelectedKit"), 9);
}

// ---- upgrades

TEST_F(GarageSceneTest, ThreeUpgradesMaxARatingAndAFourthSellsNothing) {
  // 750 + 950 + 1150 for the three, and a little over.
  Prefs::SetInt("Money", 2850 + 100);
  Open();
  Click("Canvas/BottomBar/Upgrades");
  EXPECT_FALSE(Active("Canvas/BottomBar"));
  ASSERT_TRUE(Active(Spec(0) + "/Upgrades"));
  const std::string speed = Spec(0) + "/Upgrades/isSpeed";
  EXPECT_EQ(At(speed + "/Rating")->GetComponent<Label>()->text, "150");
  EXPECT_EQ(At(speed + "/Buy/Price")->GetComponent<Label>()->text, "750");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SpeedBolt_Speed"), 150.0f);
  // Calls the component directly, so that the fourth press reaches UpgradeCar whatever state its
  // Button is in. Three purchases take 150 to 165 and leave 2950 - 2850 = 100 coins.
  for (int k = 0; k < 4; ++k) At(speed + "/Buy")->GetComponent<UpgradeCar>()->OnClick();
  EXPECT_EQ(Prefs::GetInt("Money"), 100);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SpeedBolt_Speed"), 165.0f);
  // The stored price moves on even after the last sale, 1150 + 200 = 1350, although the label says
  // "Maxed". The counter of 3 is what tells a maxed rating, not the price.
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_SpeedPrice"), 1350);
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_SpeedCounter"), 3);
  EXPECT_EQ(At(speed + "/Buy/Price")->GetComponent<Label>()->text, "Maxed");
  EXPECT_EQ(At(speed + "/Rating")->GetComponent<Label>()->text, "165");
  // The engine-speed rating of the same car is still for sale (had the money been there).
  EXPECT_EQ(At(Spec(0) + "/Upgrades/isRPM/Buy/Price")->GetComponent<Label>()->text, "750");
  // The menu opened again disables the maxed button.
  Click(Spec(0) + "/Upgrades/Back");
  EXPECT_TRUE(Active("Canvas/BottomBar"));
  Click("Canvas/BottomBar/Upgrades");
  // The button is checked after the menu has been closed and opened again, since that is when it
  // gets disabled.
  EXPECT_FALSE(At(speed + "/Buy")->GetComponent<Button>()->isEnabled);
}

TEST_F(GarageSceneTest, SwitchingCarsWithTheUpgradeMenuOpenOpensTheNewCarsMenu) {
  // Storing the key makes the car owned without a purchase, so the test needs no money.
  Prefs::SetString("Ridgeback", "Unlocked");
  Open();
  Click("Canvas/BottomBar/Upgrades");
  Manager()->SelectIt(3);
  engine.Frame();
  EXPECT_FALSE(At(Spec(0) + "/Upgrades")->activeSelf());
  EXPECT_TRUE(Active(Spec(3) + "/Upgrades"));
  // Back is pressed in the new car's menu and must still bring back the main panel, which was
  // hidden from the first car's menu.
  Click(Spec(3) + "/Upgrades/Back");
  EXPECT_TRUE(Active("Canvas/BottomBar"));
}

// ---- paint

TEST_F(GarageSceneTest, ASwatchPaintsTheCarOnShowAndComesBackWithIt) {
  Prefs::SetInt("Money", 3000);
  Open();
  OpenCarList();
  Pick(2);
  Click(Spec(2) + "/BuyMenu/Buy");
  LeaveCarList();
  OpenCustom("Paint");
  Click("Canvas/Paint/Swatch3");
  // The paint is stored by its place in the palette, not as a colour, so the same number can mean
  // another colour on another car.
  EXPECT_EQ(Prefs::GetInt("Tidewater_Color"), 3);
  Color chosen = Car(2)->Colors[3];
  EXPECT_EQ(BodyColor(2), chosen);
  auto* hood = At(Model(2) + "/Hood")->GetComponent<MeshRenderer>();
  EXPECT_EQ(showcase::ColorOf(hood->material()), chosen);
  Click("Canvas/Back");
  Click("Canvas/Back");
  OpenCarList();
  Pick(0);
  // Paint belongs to one car: car 0 must not take on the colour given to car 2.
  EXPECT_NE(BodyColor(0), chosen);
  Pick(2);
  EXPECT_EQ(BodyColor(2), chosen);
  EXPECT_EQ(Car(2)->ColorIndex, 3);
}

// The swatches show the palette of the car on show, its own stock paint first, and the frame
// marks the paint it wears: the stock one until another is chosen.
TEST_F(GarageSceneTest, TheSwatchesShowTheCarsOwnPaletteAndMarkThePaintWorn) {
  Prefs::SetString("Emberline", "Unlocked");
  Prefs::SetInt("Emberline_Color", 5);
  auto swatch = [&](int k) { return "Canvas/Paint/Swatch" + std::to_string(k); };
  // Collects every marked swatch, so comparing with a list of one proves that the right mark is
  // lit and that no other is.
  auto marked = [&] {
    std::vector<int> on;
    for (int k = 0; k < 8; ++k)
      if (Active(swatch(k) + "/Mark")) on.push_back(k);
    return on;
  };
  Open();
  OpenCustom("Paint");
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(At(swatch(k))->GetComponent<Image>()->color, Car(0)->Colors[k]) << k;
  EXPECT_EQ(Car(0)->Colors[0], BodyColor(0)) << "Stock is the paint the car wears unpainted";
  EXPECT_EQ(marked(), std::vector<int>{0});
  Click(swatch(2));
  EXPECT_EQ(marked(), std::vector<int>{2});
  // Another car: its own stock colour, and the paint stored for it marked.
  Click("Canvas/Back");
  Click("Canvas/Back");
  OpenCarList();
  Pick(4);
  LeaveCarList();
  OpenCustom("Paint");
  EXPECT_EQ(At(swatch(0))->GetComponent<Image>()->color, Car(4)->Colors[0]);
  // Without this check the line above would also pass with car 0's palette still on the swatches.
  EXPECT_NE(Car(4)->Colors[0], Car(0)->Colors[0]);
  // 5 comes from the store; the 2 chosen a moment ago belongs to SpeedBolt and must not carry
  // over.
  EXPECT_EQ(marked(), std::vector<int>{5});
}

// The main panel names the car raced, also after the car list chose another.
TEST_F(GarageSceneTest, TheMainPanelNamesTheCarRaced) {
  Prefs::SetInt("Money", 1500);
  Open();
  auto* name = At("Canvas/BottomBar/CarName")->GetComponent<Label>();
  EXPECT_EQ(name->text, "SpeedBolt");
  OpenCarList();
  Pick(1);
  Click(Spec(1) + "/BuyMenu/Buy");
  // Car 5 is locked, so this only looks at it. Leaving the list then has to return to car 1, the
  // last one selected.
  Pick(5);
  LeaveCarList();
  EXPECT_EQ(name->text, "Copperhead");
  EXPECT_EQ(HandOver::PlayerIndex, 1);
}

TEST_F(GarageSceneTest, AStoredColourOutsideThePaletteKeepsTheSceneColour) {
  Prefs::SetInt("SpeedBolt_Color", 40);
  std::size_t since = Log::NextLineNumber();
  Open();
  EXPECT_EQ(Log::Count("SpeedBolt_Color 40 is outside its palette", since), 1u);
  // Entry 0 of the palette is the colour the scene gives the body, so comparing with it shows that
  // nothing was painted.
  EXPECT_EQ(BodyColor(0), Car(0)->Colors[0]);
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_Color"), 40);
  // A colour message out of range paints and stores nothing.
  Car(0)->ChangeColor(99);
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_Color"), 40);
}

// ---- the showroom camera

TEST_F(GarageSceneTest, TheFreeViewHidesTheMenusAndSnapsTheRigHomeWhenLeft) {
  Open();
  Click("Canvas/BottomBar/View");
  EXPECT_FALSE(Active("Canvas/BottomBar"));
  EXPECT_FALSE(Active("Canvas/Specs"));
  EXPECT_FALSE(Active("Canvas/TopBar"));
  EXPECT_TRUE(Active("Canvas/ViewBack"));
  GameObject* rig = At("CamRig");
  // Turns and moves the rig by hand, in place of a drag, so that leaving the view has something to
  // undo.
  rig->transform().SetEulerAngles({0, 75, 0});
  rig->transform().SetPosition({1, 0, 2});
  Click("Canvas/ViewBack/Done");
  // The position must equal CamPos exactly. The angle gets a small tolerance, as reading Euler
  // angles back from a rotation can round.
  EXPECT_EQ(rig->transform().position(), At("CamPos")->transform().position());
  EXPECT_NEAR(rig->transform().eulerAngles().y, 0.0f, 1e-3f);
  EXPECT_TRUE(Active("Canvas/BottomBar"));
  EXPECT_TRUE(Active("Canvas/Specs"));
  EXPECT_FALSE(Active("Canvas/ViewBack"));
}

TEST_F(GarageSceneTest, ThePartsShopMovesTheCameraAndBackBringsItHome) {
  Open();
  GameObject* camera = At("CamRig/Main Camera");
  // Measured relative to the rig, so only the camera's own move counts.
  Vector3 home = camera->transform().localPosition;
  OpenCustom("Kits");
  engine.RunFor(1.0);
  EXPECT_GT(glm::length(camera->transform().localPosition - home), 1.0f);
  Click("Canvas/Back");
  // Each Back gets a second of its own, so that one camera move is over before the next click. The
  // camera has to be home only after the second.
  engine.RunFor(1.0);
  Click("Canvas/Back");
  engine.RunFor(1.0);
  EXPECT_LT(glm::length(camera->transform().localPosition - home), 1e-3f);
}

}  // namespace
}  // namespace cw
