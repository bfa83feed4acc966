#include <gtest/gtest.h>

#include <string>

#include "garage/LaunchCar.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The main menu as the game ships it, on a launch whose saved game chose a car earlier.
class LaunchCarTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    LaunchCar::applied = false;
    HandOver::PlayerIndex = 0;
  }
  void TearDown() override {
    LaunchCar::applied = false;
    HandOver::PlayerIndex = 0;
    GameTest::TearDown();
  }
  void OpenMenu() {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu", &error)) << error;
    engine.Frame();
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

struct StoredCase {
  int stored;  // -100: no key at all
  int races;   // the car the races use after the first menu
  bool error;
};

class StoredChoice : public LaunchCarTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoice, TheFirstMenuOfALaunchRacesTheStoredCar) {
  const StoredCase& c = GetParam();
  if (c.stored != -100) Prefs::SetInt(ProgressKeys::SelectedIndex, c.stored);
  std::size_t since = Log::NextLineNumber();
  OpenMenu();
  EXPECT_EQ(HandOver::PlayerIndex, c.races);
  EXPECT_EQ(Log::Count("is not a car of the roster", since), c.error ? 1u : 0u);
  // A bad stored value is reported, not rewritten.
  if (c.stored != -100) {
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::SelectedIndex), c.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Launch, StoredChoice,
                         ::testing::Values(StoredCase{-100, 0, false}, StoredCase{3, 3, false},
                                           StoredCase{7, 7, false}, StoredCase{8, 0, true},
                                           StoredCase{-1, 0, true}));

// A car chosen later in the launch (the classic garage leaves the stored choice alone) is still
// the one raced after coming back to the menu.
TEST_F(LaunchCarTest, LaterVisitsKeepTheSessionsChoice) {
  Prefs::SetInt(ProgressKeys::SelectedIndex, 3);
  OpenMenu();
  ASSERT_EQ(HandOver::PlayerIndex, 3);
  HandOver::PlayerIndex = 5;
  OpenMenu();
  EXPECT_EQ(HandOver::PlayerIndex, 5);
}

}  // namespace
}  // namespace cw
