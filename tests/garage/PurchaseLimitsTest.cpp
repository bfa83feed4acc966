#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "garage/BuyKit.h"
#include "garage/CarLocked.h"
#include "garage/CarLockedNew.h"
#include "garage/CarPager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/GameTest.h"

namespace cw {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

// The saved game and the scenes may hold any number. Each purchase of the shipped garages is
// run here on the numbers at the ends of the range, under the sanitizers, which stop the run on
// any signed overflow.
class PurchaseLimitsTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  void Open(const char* scene) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
    engine.Frame();
  }
  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Click(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->GetComponent<Button>()->Click()) << path;
    engine.Frame();
  }
  std::string Text(const std::string& path) { return At(path)->GetComponent<Label>()->text; }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// A price set in a scene against a stored balance. The rows avoid a balance equal to the price,
// where the classic screen (strictly more) and the current garage (at least) differ.
struct Sale {
  std::int32_t balance;
  std::int32_t price;
  bool sold;
  std::int32_t after;
  const char* log;  // the refusal, or none
};

const Sale kSales[] = {
    {kTop, kTop - 1, true, 1, nullptr},
    {5000, kBottom, false, 5000, "the price -2147483648 is below zero and is refused"},
    {5000, -500, false, 5000, "the price -500 is below zero and is refused"},
    {kBottom, 1500, false, kBottom, nullptr},
    {-20, 1500, false, -20, nullptr},
    {2000, 1500, true, 500, nullptr},
};

std::string Describe(const Sale& c) {
  return "balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price);
}

void ExpectLog(const Sale& c, std::size_t since) {
  if (c.log)
    EXPECT_EQ(Log::Count(c.log, since), 1u) << Describe(c);
  else
    EXPECT_EQ(Log::Count("is refused", since), 0u) << Describe(c);
}

TEST_F(PurchaseLimitsTest, ACarIsSoldOnlyForAPriceItCanChargeAndTheBalanceNeverWraps) {
  for (const Sale& c : kSales) {
    store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt("Money", c.balance);
    Open("Garage");
    Click("Canvas/BottomBar/Cars");
    Click("Canvas/Cars/Car1");
    At("Canvas/Specs/Specs1")->GetComponent<CarLockedNew>()->CarPrice = c.price;
    std::size_t since = Log::NextLineNumber();
    Click("Canvas/Specs/Specs1/BuyMenu/Buy");
    EXPECT_EQ(Prefs::GetInt("Money"), c.after) << Describe(c);
    EXPECT_EQ(Prefs::GetString("Copperhead"), c.sold ? "Unlocked" : "Locked") << Describe(c);
    EXPECT_EQ(Text("Canvas/TopBar/Money"), std::to_string(c.sold ? c.after : c.balance));
    ExpectLog(c, since);
  }
}

TEST_F(PurchaseLimitsTest, APartIsSoldOnlyForAPriceItCanChargeAndTheBalanceNeverWraps) {
  for (const Sale& c : kSales) {
    store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt("Money", c.balance);
    Open("Garage");
    Click("Canvas/BottomBar/Custom");
    Click("Canvas/Custom/Kits");
    Click("Canvas/Kits/Part1");
    At("Canvas/Specs/Specs0/KitBuy1/Buy")->GetComponent<BuyKit>()->KitPrice = c.price;
    std::size_t since = Log::NextLineNumber();
    Click("Canvas/Specs/Specs0/KitBuy1/Buy");
    EXPECT_EQ(Prefs::GetInt("Money"), c.after) << Describe(c);
    EXPECT_EQ(Prefs::GetString("SpeedBoltKit1"), c.sold ? "UnLocked" : "Locked") << Describe(c);
    EXPECT_EQ(Prefs::HasKey("SpeedBoltSelectedKit"), c.sold) << Describe(c);
    ExpectLog(c, since);
  }
}

TEST_F(PurchaseLimitsTest, TheClassicGarageSellsOnlyForAPriceItCanChargeAndNeverWraps) {
  for (const Sale& c : kSales) {
    store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt("Money", c.balance);
    Open("Menu");
    auto* pager = At("Cars")->GetComponent<CarPager>();
    while (pager->Index != 2) pager->fwd();
    engine.Frame();
    At("Cars/Tidewater")->GetComponent<CarLocked>()->CarPrice = c.price;
    std::size_t since = Log::NextLineNumber();
    engine.input().SetPointer({1050, 718}, true);  // the buy button
    engine.Frame();
    engine.input().SetPointer({1050, 718}, false);
    engine.Frame();
    EXPECT_EQ(Prefs::GetInt("Money"), c.after) << Describe(c);
    EXPECT_EQ(Prefs::GetString("Tidewater"), c.sold ? "Unlocked" : "Locked") << Describe(c);
    ExpectLog(c, since);
  }
}

// A stored upgrade price against what the game could have written there (750, 950, 1150 and
// the never-charged 1350): anything else gives way to the price of the stored level.
struct StoredUpgrade {
  std::int32_t balance;
  std::int32_t storedPrice;
  std::int32_t level;
  std::int32_t shown;           // the price on the button when the menu opens
  std::int32_t afterTwoClicks;  // the balance after two clicks on it
  std::int32_t priceAfter;      // the stored price then
  bool refused;
};

class StoredUpgradeTest : public PurchaseLimitsTest,
                          public ::testing::WithParamInterface<StoredUpgrade> {};

TEST_P(StoredUpgradeTest, AStoredPriceTheGameNeverWroteIsRefusedAndTheLevelsPriceCharged) {
  const StoredUpgrade c = GetParam();
  Prefs::SetInt("Money", c.balance);
  Prefs::SetInt("SpeedBolt_SpeedPrice", c.storedPrice);
  Prefs::SetInt("SpeedBolt_SpeedCounter", c.level);
  std::size_t since = Log::NextLineNumber();
  Open("Garage");
  Click("Canvas/BottomBar/Upgrades");
  const std::string button = "Canvas/Specs/Specs0/Upgrades/isSpeed/Buy";
  EXPECT_EQ(Text(button + "/Price"), std::to_string(c.shown));
  EXPECT_EQ(Log::Count("SpeedBolt_SpeedPrice holds " + std::to_string(c.storedPrice) +
                           ", a price the game never asks; it is refused and " +
                           std::to_string(c.shown) + " stands",
                       since),
            c.refused ? 1u : 0u);
  Click(button);
  Click(button);
  EXPECT_EQ(Prefs::GetInt("Money"), c.afterTwoClicks);
  EXPECT_EQ(Prefs::GetInt("SpeedBolt_SpeedPrice"), c.priceAfter);
}

// A stored level the game never writes would sell more than the three upgrades there are (a
// level below none) or none at all past the last: it is held to the range, said and written.
TEST_F(PurchaseLimitsTest, AStoredLevelOutsideTheRangeIsHeldToItAndSellsNoMoreThanThree) {
  struct Row {
    std::int32_t stored;
    std::int32_t held;
  };
  for (Row r : {Row{-5, 0}, Row{kBottom, 0}, Row{9, 3}, Row{kTop, 3}}) {
    store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    Prefs::SetInt("Money", 1000000);
    Prefs::SetInt("SpeedBolt_SpeedCounter", r.stored);
    std::size_t since = Log::NextLineNumber();
    Open("Garage");
    Click("Canvas/BottomBar/Upgrades");
    EXPECT_EQ(Prefs::GetInt("SpeedBolt_SpeedCounter"), r.held) << r.stored;
    EXPECT_EQ(Log::Count("SpeedBolt_SpeedCounter holds " + std::to_string(r.stored) +
                             ", a level the game never writes; it is refused and " +
                             std::to_string(r.held) + " stands",
                         since),
              1u)
        << r.stored;
    const std::string button = "Canvas/Specs/Specs0/Upgrades/isSpeed/Buy";
    // Five taps, as long as the button takes them: it turns off once the last level is sold.
    for (int click = 0; click < 5 && At(button)->GetComponent<Button>()->isEnabled; ++click)
      Click(button);
    EXPECT_EQ(Prefs::GetInt("SpeedBolt_SpeedCounter"), 3) << r.stored;
    int spent = 0;
    for (int level = r.held; level < 3; ++level) spent += 750 + 200 * level;
    EXPECT_EQ(Prefs::GetInt("Money"), 1000000 - spent) << r.stored;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PricesAndBalances, StoredUpgradeTest,
    ::testing::Values(
        // Two clicks at the largest stored price used to wrap the balance round.
        StoredUpgrade{1000000, kTop, 0, 750, 1000000 - 750 - 950, 1150, true},
        StoredUpgrade{1000000, kBottom, 0, 750, 1000000 - 750 - 950, 1150, true},
        // A negative price used to pay the player on each purchase.
        StoredUpgrade{1000000, -750, 0, 750, 1000000 - 750 - 950, 1150, true},
        // Just over what the game writes; the third level's price, then maxed.
        StoredUpgrade{1000000, 1351, 2, 1150, 1000000 - 1150, 1350, true},
        StoredUpgrade{1000000, 1550, 1, 950, 1000000 - 950 - 1150, 1350, true},
        StoredUpgrade{1000000, 950, 1, 950, 1000000 - 950 - 1150, 1350, false},
        // The stored balance at the ends of the range, with a sane price.
        StoredUpgrade{kTop, 750, 0, 750, kTop - 750 - 950, 1150, false},
        StoredUpgrade{kBottom, 750, 0, 750, kBottom, 750, false},
        StoredUpgrade{-1, 750, 0, 750, -1, 750, false}));

}  // namespace
}  // namespace cw
