/*
 * Plays the quick-race screen by clicking through the built-in menu scene, and checks the race
 * controls and season panels on their own. Tests of the screen start with OpenQuickRace and
 * address objects by scene path, so they depend on the scene's names and nesting; the others build
 * bare objects and call OnClick directly. What a control chooses travels in the static fields of
 * GameManager and HandOver, and starting a race goes through the "Loading" scene before the track
 * appears.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "career/LoadQuickRace.h"
#include "career/LoadSeason.h"
#include "career/RaceButton.h"
#include "career/SeasonBack.h"
#include "career/ShowNextSeason.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/InstalledApps.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

constexpr const char* kScreen = "Canvas/QuickRace";
constexpr const char* kCarousel = "Canvas/QuickRace/Main/Carousel";
constexpr const char* kTracks = "Canvas/QuickRace/Main/Tracks";

class SeasonsTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Clears the recorded app questions, so that a test's list of probes holds only its own.
    InstalledApps::Reset();
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    InstalledApps::Reset();
    GameTest::TearDown();
  }

  // A named player's main menu with the quick-race screen opened through its entry button.
  void OpenQuickRace() {
    // A failed ASSERT in this helper or in Click ends only the helper, not the test that called
    // it.
    Prefs::SetString(ProgressKeys::PlayerName, "Nova");
    ASSERT_TRUE(engine.LoadSceneNow("NewMenu"));
    engine.Frame();
    // The screen must start hidden, otherwise finding it open after the click would prove nothing.
    ASSERT_FALSE(At(kScreen)->activeSelf());
    Click("Canvas/Entries/QuickRace");
    ASSERT_TRUE(At(kScreen)->activeInHierarchy());
    ASSERT_FALSE(At("Canvas/Entries")->activeSelf());
    // This is the menu's own "Tracks" object, not the track list inside the quick-race screen.
    ASSERT_FALSE(At("Canvas/Tracks")->activeSelf());
  }
  GameObject* At(const std::string& path) {
    GameObject* object = engine.FindPath(path);
    // A non-fatal check, because ASSERT cannot be used in a function that returns a value. The
    // caller still receives the null pointer.
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  void Click(const std::string& path) {
    GameObject* object = At(path);
    ASSERT_NE(object, nullptr);
    // Tracks are toggles and the other controls are buttons; the toggle is tried first so that one
    // helper serves both.
    if (auto* toggle = object->GetComponent<Toggle>()) {
      ASSERT_TRUE(toggle->Click()) << path;
    } else {
      ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
    }
    // Scene changes take effect in the next frame, so one is run before the caller looks at the
    // result.
    engine.Frame();
  }
  std::string Text(const std::string& path) { return At(path)->GetComponent<Label>()->text; }
  LoadQuickRace* Carousel() {
    // The carousel's state, including myIndex, is kept on its race control, not on the carousel
    // object itself.
    return At(std::string(kCarousel) + "/Race")->GetComponent<LoadQuickRace>();
  }
  // What the carousel shows: title, difficulty, day or night, picture.
  std::vector<std::string> Shown() {
    std::string c = kCarousel;
    // The order matters: tests compare this list as a whole with expected lists built in the same
    // order.
    return {Text(c + "/Title"), Text(c + "/Difficulty"), Text(c + "/DayNight"),
            At(c + "/Picture")->GetComponent<Sprite>()->spriteName};
  }

  // Declared before the engine so that it outlives it: members are destroyed in reverse order, and
  // the engine is given a pointer to the loader in SetUp.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(SeasonsTest, TheCarouselWrapsAtBothEnds) {
  OpenQuickRace();
  LoadQuickRace* carousel = Carousel();
  // The entries at index 3 are read next, so a shorter list has to stop the test here.
  ASSERT_EQ(carousel->SeasonNames.size(), 4u);
  // The title is numbered from one, so index 3 is "Season 4"; the picture carries the season's
  // name as its sprite name.
  std::vector<std::string> last = {"Season 4", carousel->Difficulty[3], carousel->DayNight[3],
                                   carousel->SeasonNames[3]};
  std::vector<std::string> first = {"Season 1", carousel->Difficulty[0], carousel->DayNight[0],
                                    carousel->SeasonNames[0]};
  // Before any flip the scene shows the first season itself.
  EXPECT_EQ(Shown(), first);

  Click(std::string(kCarousel) + "/Previous");
  EXPECT_EQ(carousel->myIndex, 3);
  EXPECT_EQ(Shown(), last);
  Click(std::string(kCarousel) + "/Next");
  EXPECT_EQ(carousel->myIndex, 0);
  EXPECT_EQ(Shown(), first);

  // Walks through indexes 1 to 3, titles "Season 2" to "Season 4", so that the following step
  // wraps from the real end.
  for (int i = 1; i <= 3; ++i) {
    Click(std::string(kCarousel) + "/Next");
    EXPECT_EQ(carousel->myIndex, i);
    EXPECT_EQ(Shown()[0], "Season " + std::to_string(i + 1));
  }
  Click(std::string(kCarousel) + "/Next");
  EXPECT_EQ(carousel->myIndex, 0);
  EXPECT_EQ(Shown(), first);
}

TEST_F(SeasonsTest, ACarouselRaceDrawsARivalCarAndKeepsTheRestOfTheSession) {
  OpenQuickRace();
  Click(std::string(kCarousel) + "/Next");
  // Values the carousel must leave alone, except the game type, which starts as a mission so that
  // the change to multiplayer shows.
  GameManager::EnemyName = "Razor";
  GameManager::isBoss = true;
  GameManager::XP = 99;
  GameManager::GameType = GameManager::kMission;
  Click(std::string(kCarousel) + "/Race");
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, 250);
  EXPECT_EQ(HandOver::LevelName, "NewLevel");
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(GameManager::XP, 99);
  EXPECT_EQ(engine.sceneName(), "Loading");
  // The loading scene takes a number of frames that the test does not fix. The limit of 120 turns
  // a load that never ends into a failure instead of a hang.
  for (int i = 0; i < 120 && engine.sceneName() != "NewLevel"; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), "NewLevel");
}

// The carousel has a single season and track here, yet the car index still covers 0 to 7.
TEST_F(SeasonsTest, TheRivalCarIsDrawnFromEightWhateverTheTrackHolds) {
  GameObject* object = engine.CreateObject("Carousel");
  auto* carousel = object->AddComponent<LoadQuickRace>();
  carousel->SeasonNames = {"a"};
  carousel->LevelNames = {"Track1"};
  std::set<int> drawn;
  // If the draws are even, the chance that 200 of them miss one of the eight cars is about 2 in
  // 100 billion. No frame runs in between, so the requested races never load.
  for (int i = 0; i < 200; ++i) {
    carousel->OnClick();
    EXPECT_EQ(HandOver::EnemyIndex, carousel->EnemyIndex);
    drawn.insert(carousel->EnemyIndex);
  }
  // A set is sorted, so smallest 0, largest 7 and eight distinct values together mean that each
  // index from 0 to 7 was drawn.
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 7);
  EXPECT_EQ(drawn.size(), 8u);
}

TEST_F(SeasonsTest, TheFirstTrackIsChosenAsTheListIsShownAndAToggleArmsTheRace) {
  OpenQuickRace();
  std::string t = kTracks;
  // The screen opens on the carousel; the track list is the other tab, one race control at a
  // time.
  EXPECT_TRUE(At(std::string(kCarousel) + "/Race")->activeInHierarchy());
  EXPECT_FALSE(At(t)->activeInHierarchy());
  Click("Canvas/QuickRace/Main/TracksTab");
  EXPECT_FALSE(At(kCarousel)->activeInHierarchy());
  // The first track's toggle filled the session as soon as the list showed.
  EXPECT_TRUE(At(t + "/MeadowRing")->GetComponent<Toggle>()->value());
  // No track has been clicked yet; these values come from showing the list alone.
  EXPECT_EQ(HandOver::LevelName, "Track1");
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, 250);
  EXPECT_EQ(GameManager::XP, 40);
  EXPECT_EQ(Text(t + "/PrizeValue"), "250");
  EXPECT_EQ(Text(t + "/XPValue"), "40");
  EXPECT_TRUE(At(t + "/RaceButton")->activeSelf());
  // Back on the carousel only its own race control is on the screen.
  Click("Canvas/QuickRace/Main/SeasonsTab");
  // The button's own flag stays on while its tab is hidden, so only activeInHierarchy tells
  // whether it is on the screen.
  EXPECT_FALSE(At(t + "/RaceButton")->activeInHierarchy());
  EXPECT_TRUE(At(std::string(kCarousel) + "/Race")->activeInHierarchy());
  Click("Canvas/QuickRace/Main/TracksTab");

  Click(t + "/DuneSweep");
  EXPECT_TRUE(At(t + "/DuneSweep")->GetComponent<Toggle>()->value());
  // Choosing one track must release the other, or two toggles would claim the same session fields.
  EXPECT_FALSE(At(t + "/MeadowRing")->GetComponent<Toggle>()->value());
  EXPECT_EQ(HandOver::LevelName, "Dunes");
  EXPECT_EQ(GameManager::MissionPrize, 400);
  EXPECT_EQ(GameManager::XP, 70);
  EXPECT_EQ(Text(t + "/PrizeValue"), "400");
  EXPECT_EQ(Text(t + "/XPValue"), "70");

  Click(t + "/RaceButton");
  EXPECT_EQ(engine.sceneName(), "Loading");
  // The chosen track has to survive the change to the loading scene, because it names the scene
  // loaded next.
  EXPECT_EQ(HandOver::LevelName, "Dunes");
  for (int i = 0; i < 120 && engine.sceneName() != "Dunes"; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Dunes");
}

TEST_F(SeasonsTest, TheBackButtonReturnsToTheMenu) {
  OpenQuickRace();
  Click("Canvas/QuickRace/Main/Back");
  // Undoes exactly what the entry button did: the screen goes off, and the entries and the menu's
  // tracks come back.
  EXPECT_FALSE(At(kScreen)->activeSelf());
  EXPECT_TRUE(At("Canvas/Entries")->activeSelf());
  EXPECT_TRUE(At("Canvas/Tracks")->activeSelf());
}

TEST_F(SeasonsTest, TheLockedSeasonOpensButStaysLocked) {
  OpenQuickRace();
  // The lock belongs to the season's button in the carousel, whereas the season's panel is a
  // separate object directly under the screen.
  std::string lock = std::string(kCarousel) + "/Season5/Lock";
  EXPECT_TRUE(At(lock)->activeInHierarchy());
  Click(std::string(kCarousel) + "/Season5");
  EXPECT_TRUE(At("Canvas/QuickRace/Season5")->activeInHierarchy());
  EXPECT_FALSE(At("Canvas/QuickRace/Main")->activeSelf());
  // Nothing unlocks it: the lock is scene content that no click touches.
  EXPECT_TRUE(At(lock)->activeSelf());

  // Without the sibling app the question is still answered: no dialog, the season stays.
  Click("Canvas/QuickRace/Season5/Play");
  // A single entry shows that the click asked once, and only about this app.
  EXPECT_EQ(InstalledApps::Probes(), (std::vector<std::string>{"com.quillstone.copperwave7dunes"}));
  EXPECT_FALSE(At("Canvas/QuickRace/Dialog")->activeSelf());
  EXPECT_TRUE(At("Canvas/QuickRace/Season5")->activeSelf());

  Click("Canvas/QuickRace/Season5/Back");
  EXPECT_TRUE(At("Canvas/QuickRace/Main")->activeSelf());
  EXPECT_FALSE(At("Canvas/QuickRace/Season5")->activeSelf());
  EXPECT_TRUE(At(lock)->activeSelf());
}

TEST_F(SeasonsTest, AFailedAppQuestionShowsTheDialogInPlaceOfTheSeason) {
  OpenQuickRace();
  Click(std::string(kCarousel) + "/Season5");
  // Without an id the question itself fails, which is handled differently from an app that is
  // simply not installed.
  At("Canvas/QuickRace/Season5/Play")->GetComponent<LoadSeason>()->bundleID.clear();
  Click("Canvas/QuickRace/Season5/Play");
  EXPECT_TRUE(At("Canvas/QuickRace/Dialog")->activeSelf());
  EXPECT_FALSE(At("Canvas/QuickRace/Season5")->activeSelf());
  Click("Canvas/QuickRace/Dialog/OK");
  // The dialog's OK leads back to the main panel, not to the season it replaced.
  EXPECT_TRUE(At("Canvas/QuickRace/Main")->activeSelf());
  EXPECT_FALSE(At("Canvas/QuickRace/Dialog")->activeSelf());
}

TEST_F(SeasonsTest, ALadderRaceLoadsTheButtonsOwnTrackAndLeavesXPAndThePlayersCar) {
  // XP and the player's car index are markers that the ladder's race control must not change.
  GameManager::XP = 55;
  HandOver::PlayerIndex = 3;
  HandOver::LevelName = "Dunes";  // a mission chosen before
  GameObject* object = engine.CreateObject("Race");
  auto* button = object->AddComponent<RaceButton>();
  button->EnemyName = "Viper";
  button->MissionReward = 700;
  button->EnemyCarIndex = 5;
  button->EnemyRank = 12;
  button->RaceType = GameManager::kMission;
  button->isBoss = true;
  // The test never sets a track on the button, so this is its default, and it must win over the
  // "Dunes" left by the earlier mission.
  EXPECT_EQ(button->LevelName, "NewLevel");
  button->OnClick();
  EXPECT_EQ(GameManager::GameType, GameManager::kMission);
  EXPECT_EQ(GameManager::EnemyName, "Viper");
  EXPECT_EQ(GameManager::MissionPrize, 700);
  EXPECT_EQ(HandOver::EnemyIndex, 5);
  EXPECT_EQ(HandOver::EnemyRank, 12);
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(HandOver::LevelName, "NewLevel");
  EXPECT_EQ(GameManager::XP, 55);
  EXPECT_EQ(HandOver::PlayerIndex, 3);
  // OnClick only requests the scene; the frame carries the change out.
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
}

TEST_F(SeasonsTest, SeasonPanelsSwitchAsTheirButtonsSay) {
  GameObject* overview = engine.CreateObject("Overview");
  GameObject* season = engine.CreateObject("Season1");
  GameObject* next = engine.CreateObject("Season2");
  // The reward is a child of the season, so hiding the season would hide it without touching its
  // own flag. Checking activeSelf below proves that it was switched off separately.
  GameObject* reward = engine.CreateObject("Reward", season);
  next->SetActive(false);
  overview->SetActive(false);

  auto* onward = engine.CreateObject("Onward")->AddComponent<ShowNextSeason>();
  onward->MySeason = season;
  onward->NextSeason = next;
  onward->ShowReward = reward;
  onward->OnClick();
  EXPECT_FALSE(reward->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(season->activeSelf());

  auto* back = engine.CreateObject("Back")->AddComponent<SeasonBack>();
  back->SeasonsMain = overview;
  back->MissionMain = next;
  back->OnClick();
  EXPECT_TRUE(overview->activeSelf());
  EXPECT_FALSE(next->activeSelf());

  std::size_t since = Log::NextLineNumber();
  // A missing panel must produce one message naming the component, its object and the empty field,
  // rather than a crash.
  back->MissionMain = nullptr;
  back->OnClick();
  EXPECT_EQ(Log::Count("SeasonBack on Back has no MissionMain", since), 1u);
}

}  // namespace
}  // namespace cw
