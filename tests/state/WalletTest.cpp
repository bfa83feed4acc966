/*
 * Checks the player's money from the stored balance to the text on the menu. The first tests load
 * the menu with chosen Prefs values and compare the top bar, then send reward messages to the
 * CreditManager object and check store, bar and notice together. The later ones build a price
 * prompt by hand, where GetMoney reads the balance from a label and words what is missing. Both
 * halves press on the ends of the int range, where sums must be held at the limit and not wrap.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/CreditManager.h"
#include "state/GetMoney.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class WalletTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  void OpenMenu() {
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
    engine.Frame();
  }
  // A missing object yields a readable marker such as "<no Canvas/TopBar/XP>", so the comparison
  // fails with the path in its message instead of dereferencing null.
  std::string Shown(const char* path) {
    GameObject* o = engine.FindPath(path);
    return o ? o->GetComponent<Label>()->text : "<no " + std::string(path) + ">";
  }

  // Must stay ahead of the engine, which holds a pointer to it and so has to be destroyed first.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(WalletTest, AFreshInstallationShowsNoCreditsAndNoExperience) {
  OpenMenu();
  EXPECT_EQ(Shown("Canvas/TopBar/Money"), "0");
  EXPECT_EQ(Shown("Canvas/TopBar/XP"), "0");
}

TEST_F(WalletTest, TheBarShowsTheStoredBalanceAndExperience) {
  Prefs::SetInt("Money", 4250);
  // Experience may be negative and is shown with its sign, not clamped to 0.
  Prefs::SetInt("XP", -15);
  OpenMenu();
  EXPECT_EQ(Shown("Canvas/TopBar/Money"), "4250");
  EXPECT_EQ(Shown("Canvas/TopBar/XP"), "-15");
}

TEST_F(WalletTest, EachRewardMessagePaysTwentyAndShowsTheNotice) {
  Prefs::SetInt("Money", 100);
  OpenMenu();
  GameObject* wallet = GameObject::Find("CreditManager");
  ASSERT_NE(wallet, nullptr);
  GameObject* notice = engine.FindPath("Canvas/RewardNotice");
  ASSERT_NE(notice, nullptr);
  // The notice is part of the scene from the start but hidden; the first reward reveals it.
  EXPECT_FALSE(notice->activeSelf());

  ASSERT_TRUE(engine.SendMessage(wallet, msg::AddReward));
  EXPECT_EQ(Prefs::GetInt("Money"), 120);
  // The bar is up to date as soon as the message returns, with no frame in between.
  EXPECT_EQ(Shown("Canvas/TopBar/Money"), "120");
  EXPECT_TRUE(notice->activeSelf());
  ASSERT_TRUE(engine.SendMessage(wallet, msg::AddReward));
  EXPECT_EQ(Prefs::GetInt("Money"), 140);
  // The manager's own copy must agree with the store after repeated rewards: 100 + 20 + 20 = 140.
  EXPECT_EQ(wallet->GetComponent<CreditManager>()->TotalCredit, 140);
}

// The balance comes back from the saved game as any number; a reward on the largest one used
// to overflow into a debt.
TEST_F(WalletTest, ARewardOnAFullPurseKeepsItFull) {
  // The second value has room for 5 more, so a reward of 20 must stop at the limit rather than be
  // refused.
  for (int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 5}) {
    Prefs::SetInt("Money", stored);
    // Loaded again for each value, because the manager does not notice a balance written behind
    // its back.
    OpenMenu();
    GameObject* wallet = GameObject::Find("CreditManager");
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(engine.SendMessage(wallet, msg::AddReward));
    EXPECT_EQ(Prefs::GetInt("Money"), std::numeric_limits<int>::max()) << stored;
  }
}

// Every stored balance a reward can meet: held at the top with a line in the log, and a debt
// paid down as any other balance.
TEST_F(WalletTest, ARewardOnAnyStoredBalanceAddsWithoutWrapping) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kBottom = std::numeric_limits<int>::min();
  struct Case {
    int stored, after;
    // Whether the reward hits the limit and must leave one line in the log.
    bool held;
  } cases[] = {{kTop, kTop, true},
               {kTop - 5, kTop, true},
               {kBottom, kBottom + 20, false},
               {-5, 15, false},
               {480, 500, false}};
  for (const Case& c : cases) {
    Prefs::SetInt("Money", c.stored);
    OpenMenu();
    // Taken after the menu has loaded, so that only lines from this one reward are counted.
    std::size_t since = Log::NextLineNumber();
    ASSERT_TRUE(engine.SendMessage(GameObject::Find("CreditManager"), msg::AddReward));
    EXPECT_EQ(Prefs::GetInt("Money"), c.after) << c.stored;
    EXPECT_EQ(Shown("Canvas/TopBar/Money"), std::to_string(c.after)) << c.stored;
    EXPECT_EQ(Log::Count("Money held at " + std::to_string(kTop), since), c.held ? 1u : 0u)
        << c.stored;
  }
}

TEST_F(WalletTest, RefreshingPicksUpABalanceAPurchaseWrote) {
  Prefs::SetInt("Money", 900);
  OpenMenu();
  Prefs::SetInt("Money", 150);
  Prefs::SetInt("XP", 60);
  // Writing to the store alone does not touch the bar; it shows the old balance until
  // UpdateCredits reads both values again.
  EXPECT_EQ(Shown("Canvas/TopBar/Money"), "900");
  GameObject::Find("CreditManager")->GetComponent<CreditManager>()->UpdateCredits();
  EXPECT_EQ(Shown("Canvas/TopBar/Money"), "150");
  EXPECT_EQ(Shown("Canvas/TopBar/XP"), "60");
}

struct ShortfallCase {
  // Text, not a number, because GetMoney takes the balance from what a label shows.
  const char* balance;
  int price;
  const char* prompt;
  int needMore;
};

class Shortfall : public WalletTest, public ::testing::WithParamInterface<ShortfallCase> {};

TEST_P(Shortfall, ThePromptSaysWhatIsMissing) {
  const ShortfallCase& c = GetParam();
  GameObject* bar = engine.CreateObject("Balance");
  bar->AddComponent<Label>()->text = c.balance;
  GameObject* prompt = engine.CreateObject("Prompt");
  auto* own = prompt->AddComponent<Label>();
  auto* money = prompt->AddComponent<GetMoney>();
  money->myPrice = c.price;
  // Price and balance label must both be in place before the first frame, which works out the
  // prompt.
  money->TotalMoney = bar->GetComponent<Label>();
  engine.Frame();
  EXPECT_EQ(own->text, c.prompt);
  EXPECT_EQ(money->NeedMore, c.needMore);
  // Worked out once: a later balance does not change what it says.
  bar->GetComponent<Label>()->text = "999999";
  // Hiding and showing does not repeat the calculation, unlike a rank label, which reads again at
  // each showing.
  prompt->SetActive(false);
  prompt->SetActive(true);
  engine.Frame();
  EXPECT_EQ(own->text, c.prompt);
}

// NeedMore is the distance between price and balance in either direction: 300 against 500 gives
// 200, and 12000 against 500 gives 11500 although nothing is missing. In the last case the
// distance would be 4294967295, so it is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Prices, Shortfall,
    ::testing::Values(ShortfallCase{"500", 500, "You have enough coins to buy this car", 0},
                      ShortfallCase{"499", 500, "you need 1 more coins to buy this car", 1},
                      ShortfallCase{"300", 500, "you need 200 more coins to buy this car", 200},
                      ShortfallCase{"0", 25000, "you need 25000 more coins to buy this car", 25000},
                      ShortfallCase{"12000", 500, "You have enough coins to buy this car", 11500},
                      // A stored debt at the bottom of the range: the shortfall is held at the
                      // largest figure rather than wrapping round to "enough".
                      ShortfallCase{"-2147483648", 750,
                                    "you need 2147483647 more coins to buy this car", 2147483647},
                      ShortfallCase{"2147483647", std::numeric_limits<int>::min(),
                                    "You have enough coins to buy this car", 2147483647}));

}  // namespace
}  // namespace cw
