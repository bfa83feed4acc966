/*
 * Drives the menu's versus panel against a loopback server or a host name that cannot resolve, and
 * checks which of the panel's children show, what race state is written and which scene comes
 * next. OpenVersus clicks the panel open with its probe address already set, ThroughTheProbe waits
 * out the delay and the request, and the test then reads the result. The statics in GameManager
 * and HandOver carry a race from the menu to the track, so several tests seed them first to tell a
 * value left alone from one written. The name, picture and one-click race tests skip the menu and
 * put the component on a bare object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "career/EnemyPicLoader.h"
#include "career/GetPlayerName.h"
#include "career/LoadMultiplayer.h"
#include "career/SetupMultiplayer.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/WebRequest.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "support/GameTest.h"
#include "support/LoopbackServer.h"

namespace cw {
namespace {

using test_support::LoopbackServer;

constexpr const char* kPanel = "Canvas/Versus";

class VersusTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }

  // A named player's main menu with the versus panel opened through its entry button,
  // probing `url`.
  SetupMultiplayer* OpenVersus(const std::string& url) {
    Prefs::SetString("PlayerName", "Nova");
    EXPECT_TRUE(engine.LoadSceneNow("NewMenu"));
    engine.Frame();
    // Set before the panel shows: no test reaches past this machine.
    At(kPanel)->GetComponent<SetupMultiplayer>()->url = url;
    EXPECT_TRUE(At("Canvas/Entries/Versus")->GetComponent<Button>()->Click());
    engine.Frame();
    return At(kPanel)->GetComponent<SetupMultiplayer>();
  }
  // The path is streamed into the failure, so a renamed object is named in the output before a
  // caller uses the pointer.
  GameObject* At(const std::string& path) {
    GameObject* object = engine.FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  // Reads the child's own flag, not its parents': a child can count as shown while the panel
  // around it is hidden.
  bool Shows(const char* part) { return At(std::string(kPanel) + "/" + part)->activeSelf(); }
  // Past the longest wait before the probe, then frames (a little real time each, for the
  // request's thread) until the probe has ended.
  void ThroughTheProbe(SetupMultiplayer* panel) {
    engine.RunFor(9.1);
    // The request is null until the wait ends, so there is nothing to poll before this point. A
    // failed ASSERT here leaves this helper, not the calling test.
    ASSERT_NE(panel->request(), nullptr);
    auto start = std::chrono::steady_clock::now();
    // The limit is in real time because the request runs on its own thread while engine time moves
    // by frames; a probe that hangs ends the loop after 20 s and fails below.
    while (!panel->request()->isDone() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(panel->request()->isDone());
    // One more frame lets the panel see the finished request and switch its children.
    engine.Frame();
  }

  // Declared before the engine, which keeps a pointer to it, so the engine is destroyed first.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(VersusTest, TheConnectingIndicatorShowsForAtLeastThreeSeconds) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  SetupMultiplayer* panel = OpenVersus(server.url());
  // Just short of three seconds: even with a server ready to answer, no request has been made yet.
  engine.RunFor(2.9);
  EXPECT_TRUE(Shows("Connecting"));
  EXPECT_EQ(panel->request(), nullptr);
  for (const char* part : {"PlayerData", "Searching", "EnemyData", "VS", "Prompt", "RaceButton"})
    EXPECT_FALSE(Shows(part)) << part;
}

TEST_F(VersusTest, AnAnsweringServerLeadsToTheSearchAndAnArmedVersusRace) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  // A career rival left over from earlier; the checks further down expect the versus race to leave
  // all three values as they are.
  GameManager::EnemyName = "Razor";
  GameManager::isBoss = true;
  HandOver::EnemyIndex = 6;
  std::size_t since = Log::NextLineNumber();
  SetupMultiplayer* panel = OpenVersus(server.url());
  ThroughTheProbe(panel);
  EXPECT_EQ(Log::Count("Connected", since), 1u);
  EXPECT_FALSE(Shows("Connecting"));
  EXPECT_TRUE(Shows("PlayerData"));
  EXPECT_TRUE(Shows("Searching"));
  EXPECT_TRUE(Shows("VS"));
  EXPECT_FALSE(Shows("RaceButton"));

  // Longer than the search lasts, so the opponent and the race button must have replaced it.
  engine.RunFor(12.1);
  EXPECT_FALSE(Shows("Searching"));
  EXPECT_TRUE(Shows("EnemyData"));
  ASSERT_TRUE(Shows("RaceButton"));
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, panel->MissionReward);
  EXPECT_EQ(GameManager::XP, panel->MissionXP);
  // The track is drawn at random, so the test can ask only that it comes from the panel's list.
  EXPECT_NE(std::find(panel->Tracks.begin(), panel->Tracks.end(), HandOver::LevelName.get()),
            panel->Tracks.end());
  EXPECT_EQ(panel->PrizeLabel->text, std::to_string(panel->MissionReward));
  EXPECT_EQ(panel->XPLabel->text, std::to_string(panel->MissionXP));
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_TRUE(GameManager::isBoss);
  EXPECT_EQ(HandOver::EnemyIndex, 6);
  std::string opponent = At(std::string(kPanel) + "/EnemyData/Name")->GetComponent<Label>()->text;
  auto* names = At(std::string(kPanel) + "/EnemyData/Name")->GetComponent<GetPlayerName>();
  EXPECT_NE(std::find(names->PlayerNames.begin(), names->PlayerNames.end(), opponent),
            names->PlayerNames.end());

  std::string track = HandOver::LevelName;
  ASSERT_TRUE(At(std::string(kPanel) + "/RaceButton")->GetComponent<Button>()->Click());
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  // The loading scene gets up to 120 frames to hand over to the armed track; the loop stops early
  // once it is there, and the check after it fails if it never comes.
  for (int i = 0; i < 120 && engine.sceneName() != track; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), track);
}

struct OfflineCase {
  const char* what;
  bool silent;  // a server that accepts and never answers; else a name that never resolves
};

class VersusOffline : public VersusTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(VersusOffline, NoResponseShowsThePromptAndNeverTheRaceButton) {
  const OfflineCase& c = GetParam();
  LoopbackServer server(LoopbackServer::Mode::Silent);
  // Seeded with a mission so that a versus race armed by mistake would show as a changed type.
  GameManager::GameType = GameManager::kMission;
  // Names under .invalid are reserved never to resolve, so this case fails the same way on any
  // network.
  SetupMultiplayer* panel =
      OpenVersus(c.silent ? server.url() : std::string("http://copperwave-versus.invalid/"));
  ThroughTheProbe(panel);
  EXPECT_EQ(panel->request()->bytesReceived(), 0u) << c.what;
  EXPECT_TRUE(Shows("Prompt")) << c.what;
  EXPECT_FALSE(Shows("Connecting")) << c.what;
  // Longer than the 12.1 s that bring a successful search to its race button, so a search started
  // in error would have surfaced by now.
  engine.RunFor(13.0);
  for (const char* part : {"RaceButton", "PlayerData", "Searching", "EnemyData", "VS"})
    EXPECT_FALSE(Shows(part)) << c.what << ": " << part;
  EXPECT_EQ(GameManager::GameType, GameManager::kMission) << c.what;
  // Shows that the silent case did connect and then went without an answer, rather than failing to
  // reach the server.
  if (c.silent) {
    EXPECT_GE(server.accepted(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, VersusOffline,
                         ::testing::Values(OfflineCase{"silent past the time-out", true},
                                           OfflineCase{"unresolvable", false}));

TEST_F(VersusTest, ReenteringThePanelStartsAgainFromConnecting) {
  SetupMultiplayer* panel = OpenVersus(std::string("http://copperwave-versus.invalid/"));
  ThroughTheProbe(panel);
  ASSERT_TRUE(Shows("Prompt"));
  ASSERT_TRUE(At(std::string(kPanel) + "/Back")->GetComponent<Button>()->Click());
  engine.Frame();
  EXPECT_FALSE(At(kPanel)->activeSelf());
  ASSERT_TRUE(At("Canvas/Entries/Versus")->GetComponent<Button>()->Click());
  engine.Frame();
  EXPECT_FALSE(Shows("Prompt"));
  EXPECT_TRUE(Shows("Connecting"));
  // The finished probe of the first visit is dropped; otherwise its old result could bring the
  // prompt straight back.
  EXPECT_EQ(panel->request(), nullptr);
}

TEST_F(VersusTest, ThePlayersSideShowsTheStoredNameOrTheGamesOwn) {
  GameObject* object = engine.CreateObject("Player");
  // Kept inactive while it is put together, because the component fills its label on being shown
  // and needs the label and the flag by then.
  object->SetActive(false);
  auto* name = object->AddComponent<GetPlayerName>();
  name->myLable = object->AddComponent<Label>();
  name->isPlayer = true;
  object->SetActive(true);
  EXPECT_EQ(name->myLable->text, "Copperwave Racer");
  object->SetActive(false);
  Prefs::SetString("PlayerName", "Ada");
  object->SetActive(true);
  EXPECT_EQ(name->myLable->text, "Ada");
}

TEST_F(VersusTest, TheOpponentsNameIsDrawnAfreshOnEveryShowing) {
  GameObject* object = engine.CreateObject("Opponent");
  object->SetActive(false);
  auto* name = object->AddComponent<GetPlayerName>();
  name->myLable = object->AddComponent<Label>();
  // With a single name the draw is certain, so all five showings must give it.
  name->PlayerNames = {"Only"};
  std::set<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    object->SetActive(true);
    shown.insert(name->myLable->text);
    object->SetActive(false);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"Only"}));
  name->PlayerNames = {"A", "B", "C"};
  shown.clear();
  // If the draws are even, the chance of missing one of three names in 60 showings is about 3 *
  // (2/3)^60, less than one in ten billion.
  for (int i = 0; i < 60; ++i) {
    object->SetActive(true);
    shown.insert(name->myLable->text);
    object->SetActive(false);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(VersusTest, TheOpponentsPictureIsTheOneTheSharedIndexNames) {
  GameObject* object = engine.CreateObject("Picture");
  object->SetActive(false);
  auto* image = object->AddComponent<Image>();
  auto* picture = object->AddComponent<EnemyPicLoader>();
  picture->Textures = {Asset{"texture/red"}, Asset{"texture/blue"}};
  object->SetActive(true);
  EXPECT_EQ(image->texture.id, "texture/red");
  object->SetActive(false);
  EnemyPicLoader::EnemyIndex = 1;
  object->SetActive(true);
  EXPECT_EQ(image->texture.id, "texture/blue");
  object->SetActive(false);
  // One past the end of the two textures: the image keeps the picture it had and one line goes to
  // the log.
  EnemyPicLoader::EnemyIndex = 2;
  std::size_t since = Log::NextLineNumber();
  object->SetActive(true);
  EXPECT_EQ(image->texture.id, "texture/blue");
  EXPECT_EQ(Log::Count("has no picture 2 in Textures", since), 1u);
}

// Without a connection the prompt offers the one-click race: a versus race on one of the
// panel's tracks, no search.
TEST_F(VersusTest, TheNoConnectionPromptOffersARaceOffline) {
  SetupMultiplayer* panel = OpenVersus(std::string("http://copperwave-versus.invalid/"));
  ThroughTheProbe(panel);
  ASSERT_TRUE(Shows("Prompt"));
  ASSERT_TRUE(At(std::string(kPanel) + "/Prompt/Offline")->GetComponent<Button>()->Click());
  // Checked before any frame runs: the click itself arms the race, and the scene changes on the
  // next frame.
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, panel->MissionReward);
  const std::string track = HandOver::LevelName;
  EXPECT_NE(std::find(panel->Tracks.begin(), panel->Tracks.end(), track), panel->Tracks.end());
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
  for (int i = 0; i < 120 && engine.sceneName() != track; ++i) engine.Frame();
  EXPECT_EQ(engine.sceneName(), track);
}

// The panel's back brings the menu's entries and its track bar back and hides the whole panel
// at once.
TEST_F(VersusTest, TheBackLeavesThePanelForTheMenuAtOnce) {
  OpenVersus(std::string("http://copperwave-versus.invalid/"));
  ASSERT_TRUE(At(std::string(kPanel) + "/Back")->GetComponent<Button>()->Click());
  // No frame between the click and these checks, so the switch has to happen inside the click.
  EXPECT_FALSE(At(kPanel)->activeSelf());
  EXPECT_TRUE(At("Canvas/Entries")->activeInHierarchy());
  EXPECT_TRUE(At("Canvas/Tracks")->activeInHierarchy());
}

TEST_F(VersusTest, AOneClickVersusRaceLeavesExperienceRivalAndCar) {
  GameManager::XP = 31;
  GameManager::EnemyName = "Razor";
  HandOver::EnemyIndex = 4;
  auto* race = engine.CreateObject("Quick")->AddComponent<LoadMultiplayer>();
  race->LevelNames = {"Track1", "Dunes"};
  race->MissionReward = 180;
  std::set<std::string> tracks;
  // Two tracks over 40 clicks: the chance of never drawing one of them is 2 * (1/2)^40, about one
  // in 550 billion if the draw is even.
  for (int i = 0; i < 40; ++i) {
    race->OnClick();
    tracks.insert(HandOver::LevelName);
  }
  EXPECT_EQ(tracks, (std::set<std::string>{"Track1", "Dunes"}));
  EXPECT_EQ(GameManager::GameType, GameManager::kMultiplayer);
  EXPECT_EQ(GameManager::MissionPrize, 180);
  EXPECT_EQ(GameManager::XP, 31);
  EXPECT_EQ(GameManager::EnemyName, "Razor");
  EXPECT_EQ(HandOver::EnemyIndex, 4);
  // The forty clicks ran without a frame between them; the scene change takes effect here, once,
  // and leads to the loading scene.
  engine.Frame();
  EXPECT_EQ(engine.sceneName(), "Loading");
}

}  // namespace
}  // namespace cw
