/*
 * Checks that a track button in the main menu prepares a quick race and leads to its track. The
 * click fills the static GameManager fields and LoadLevel::LevelName, the next frame enters the
 * Loading scene, and later frames arrive at the named track. Since those fields outlast a scene,
 * the tests preset them to tell what a click changes from what it leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/LoadLevel.h"
#include "flow/QuickTrackButton.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class QuickTrackButtonTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// Ties a button's object name and caption to the scene it must reach; the scene name often differs
// from both, as with CopperDocks and NewLevel.
struct TrackCase {
  const char* button;  // below Canvas/Tracks in the main menu
  const char* caption;
  const char* scene;
};

class MenuTrack : public QuickTrackButtonTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(MenuTrack, SetsUpAQuickRaceAndGoesToTheTrackThroughLoading) {
  const TrackCase& c = GetParam();
  // An earlier mission's rival and boss flag stay in the session; a quick race ignores them.
  GameManager::GameType = GameManager::kMission;
  GameManager::EnemyName = "Razor";
  GameManager::isBoss = true;
  Prefs::SetString(ProgressKeys::PlayerName, "Nova");  // the tracks wait for a name
  ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
  engine.Frame();
  GameObject* button = engine.FindPath(std::string("Canvas/Tracks/") + c.button);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<Label>()->text, c.caption);
  auto* quick = button->GetComponent<QuickTrackButton>();
  ASSERT_NE(quick, nullptr);
  // The amounts are left to the scene. The test asks that they be positive, then that the click
  // copies them unchanged.
  EXPECT_GT(quick->MissionReward, 0);
  EXPECT_GT(quick->MissionXP, 0);

  ASSERT_TRUE(button->GetComponent<Button>()->Click());
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, quick->MissionReward);
  EXPECT_EQ(GameManager::XP, quick->MissionXP);
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(LoadLevel::LevelName, c.scene);
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  // Loading takes an unspecified number of frames, so the loop stops on arrival; the cap of 120
  // turns a stuck load into a failed check instead of an endless run.
  for (int i = 0; i < 120 && engine.sceneName() != c.scene; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuTrack,
                         ::testing::Values(TrackCase{"MeadowRing", "Meadow Ring", "Track1"},
                                           TrackCase{"CopperDocks", "Copper Docks", "NewLevel"},
                                           TrackCase{"DuneSweep", "Dune Sweep", "Dunes"},
                                           TrackCase{"TestLoop", "Test Loop", "Level"}));

TEST_F(QuickTrackButtonTest, AButtonWithoutATrackSaysSoAndStays) {
  GameObject* object = engine.CreateObject("Nowhere");
  object->AddComponent<Button>();
  object->AddComponent<QuickTrackButton>();
  // Preset to a mission so that a click which switched the mode before noticing the missing track
  // would be caught.
  GameManager::GameType = GameManager::kMission;
  std::size_t since = Log::NextLineNumber();
  ASSERT_TRUE(object->GetComponent<Button>()->Click());
  engine.Frame();
  EXPECT_EQ(Log::Count("QuickTrackButton on Nowhere has no LevelName", since), 1u);
  EXPECT_EQ(GameManager::GameType, GameManager::kMission);
  EXPECT_EQ(engine.sceneName(), "");
}

}  // namespace
}  // namespace cw
