/*
 * Drives the menu and garage panels through their buttons and checks which objects end up shown,
 * what is stored and what is logged. A test usually stores its Prefs first, loads a scene into the
 * fixture's engine, clicks by object path and then reads the outcome with Shown, Bars or a probe.
 * The probes are components that the loaded scenes carry to record messages, so their types are
 * registered before a scene loads. GarageBack and LinkButtons add their own set-up to the common
 * fixture, and the parameterised suites run one body over a table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/BackButton.h"
#include "flow/DontDestry.h"
#include "flow/GoBack.h"
#include "flow/MultiCheck.h"
#include "flow/OpenAppOnClick.h"
#include "flow/OpenURL.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/SystemOpener.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Stand-ins for the receivers the garage and the menu bar give these messages.
class ModsProbe : public Component {
 public:
  // Counts per object: GarageBack::Evaluations reads the counter of one car's sheet, so a message
  // sent to the wrong car shows up.
  int evaluations = 0;
  void EvaluateMods() { ++evaluations; }
  static void Reflect(TypeBuilder<ModsProbe>& t) {
    t.Message(msg::EvaluateMods, &ModsProbe::EvaluateMods);
  }
};

class ConditionProbe : public Component {
 public:
  // Keeps the arguments in order of arrival, so a test can tell one message from a repeated one
  // and see its value.
  std::vector<int> conditions;
  void myCondition(int c) { conditions.push_back(c); }
  static void Reflect(TypeBuilder<ConditionProbe>& t) {
    t.Message(msg::myCondition, &ConditionProbe::myCondition);
  }
};

class GoUpProbe : public Component {
 public:
  // One entry per GoUp, stamped with engine time; the tests below compare the number of entries.
  std::vector<double> times;
  void GoUp() { times.push_back(gameObject()->engine()->time()); }
  static void Reflect(TypeBuilder<GoUpProbe>& t) { t.Message(msg::GoUp, &GoUpProbe::GoUp); }
};

class MenuPanelsTest : public test_support::GameTest {
 protected:
  // Runs once for each suite built on this fixture, while the registry outlives a suite. The Find
  // checks keep a later suite in the same process from adding a name twice.
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    if (!TypeRegistry::Find("ModsProbe")) TypeRegistry::Add<ModsProbe>("ModsProbe");
    if (!TypeRegistry::Find("ConditionProbe")) TypeRegistry::Add<ConditionProbe>("ConditionProbe");
    if (!TypeRegistry::Find("GoUpProbe")) TypeRegistry::Add<GoUpProbe>("GoUpProbe");
  }
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  // The assertion ends only this helper, not the calling test, so the test's later checks still
  // run after a failed load. Prefs that a scene should start with must be set before this call.
  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
  }
  // A missing path is recorded as a failure here and comes back as null. Shown therefore can't
  // pass off a misspelt path as a hidden panel: it returns false, but the test has already failed.
  GameObject* At(const std::string& path) {
    GameObject* object = engine.FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  bool Shown(const std::string& path) {
    GameObject* object = At(path);
    return object && object->activeSelf();
  }
  void Click(const std::string& path) {
    GameObject* object = At(path);
    ASSERT_NE(object, nullptr);
    // Click's result is asserted too, so a press that the button turns down fails the test instead
    // of looking like a click without effect.
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
  }
  // Which of the hub's bars are up, as "Bottom Exit Specs Top".
  std::string Bars() {
    // The order comes from the list below, not from the scene, so results compare as plain
    // strings. With just Exit and Top up it gives "Exit Top", and with no bar up an empty string.
    std::string up;
    for (const char* bar : {"Bottom", "Exit", "Specs", "Top"})
      if (Shown(std::string("Hub/") + bar)) up += std::string(up.empty() ? "" : " ") + bar;
    return up;
  }

  // Declared before the engine, which is handed its address: members are destroyed in reverse
  // order, so the loader outlives the engine.
  SceneLoader loader{{CW_TEST_FIXTURES "/menu", CW_BUILTIN_ASSETS}};
  Engine engine;
};

// The first two fields are what the player has stored before the visit; the other three are what
// the hub must then show.
struct GateCase {
  bool named;
  bool acknowledged;
  bool notice;
  const char* bars;
  // Tested by whether the path can still be found, so false means the gate object is gone, not
  // merely hidden.
  bool gateStays;
};

class EntryGate : public MenuPanelsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(EntryGate, NameThenNoticeThenBars) {
  const GateCase& c = GetParam();
  // A false flag writes nothing, so its case runs with the key absent rather than with an empty
  // value.
  if (c.named) Prefs::SetString("PlayerName", "Nova");
  if (c.acknowledged) Prefs::SetString("Update1", "Shown");
  Load("Hub");
  engine.Frame();
  EXPECT_EQ(Shown("Hub/Notice"), c.notice);
  EXPECT_EQ(Bars(), c.bars);
  EXPECT_EQ(engine.FindPath("Hub/Gate") != nullptr, c.gateStays);
}

// All four combinations of the two flags. An acknowledged notice without a name still leaves the
// player at the gate, a name alone leads to the notice with the bars down, and the bars need both.
INSTANTIATE_TEST_SUITE_P(
    Visits, EntryGate,
    ::testing::Values(GateCase{false, false, false, "", true},
                      GateCase{false, true, false, "", true}, GateCase{true, false, true, "", true},
                      GateCase{true, true, false, "Bottom Exit Specs Top", false}));

TEST_F(MenuPanelsTest, TheUpdateNoticeOnceAcknowledgedNeverShowsAgain) {
  Prefs::SetString("PlayerName", "Nova");
  Load("Hub");
  ASSERT_TRUE(Shown("Hub/Notice"));
  Click("Hub/Notice/OK");
  EXPECT_EQ(Prefs::GetString("Update1"), "Shown");
  EXPECT_FALSE(Shown("Hub/Notice"));
  EXPECT_EQ(Bars(), "Bottom Exit Specs Top");
  // Two fresh loads, so the notice has to stay away because of the stored word and not because of
  // the object hidden by the click.
  for (int visit = 0; visit < 2; ++visit) {
    Load("Hub");
    engine.Frame();
    EXPECT_FALSE(Shown("Hub/Notice")) << "visit " << visit;
    EXPECT_EQ(Bars(), "Bottom Exit Specs Top");
  }
}

// The first tap finds no MenuStatus, stores "false" and leaves the panel shut; the second finds
// "false" and opens it. Closing for good stores "true", after which a tap leaves the panel shut
// and the bars up.
TEST_F(MenuPanelsTest, TheSideMenuOpensAtTheSecondTapAndAClosingForGoodKeepsItShut) {
  Prefs::SetString("PlayerName", "Nova");
  Prefs::SetString("Update1", "Shown");
  Load("Hub");
  engine.Frame();
  Click("Hub/SideButton");
  EXPECT_EQ(Prefs::GetString("MenuStatus"), "false");
  EXPECT_FALSE(Shown("Hub/Side"));
  EXPECT_FALSE(Shown("Hub/SideClose"));
  EXPECT_EQ(Bars(), "Bottom Exit Specs Top");
  Click("Hub/SideButton");
  EXPECT_TRUE(Shown("Hub/Side"));
  EXPECT_TRUE(Shown("Hub/SideClose"));
  EXPECT_EQ(Bars(), "Top");

  // The plain close leaves the first-tap step behind: the very next tap opens the menu again.
  Click("Hub/Side/Close");
  EXPECT_FALSE(Shown("Hub/Side"));
  EXPECT_FALSE(Shown("Hub/SideClose"));
  EXPECT_EQ(Bars(), "Bottom Exit Specs Top");
  Click("Hub/SideButton");
  EXPECT_TRUE(Shown("Hub/Side"));

  Click("Hub/Side/CloseForGood");
  EXPECT_EQ(Prefs::GetString("MenuStatus"), "true");
  Click("Hub/SideButton");
  EXPECT_FALSE(Shown("Hub/Side"));
  EXPECT_EQ(Bars(), "Bottom Exit Specs Top");
}

TEST_F(MenuPanelsTest, SettingsOpenInPlaceOfTheBottomBarAndCloseBack) {
  Prefs::SetString("PlayerName", "Nova");
  Prefs::SetString("Update1", "Shown");
  Load("Hub");
  engine.Frame();
  // Two buttons open the settings and one closes them. The second round starts from what the first
  // close left, so it also shows that the close restored the hub.
  for (const char* opener : {"Hub/OpenSettings", "Hub/FindSettings"}) {
    Click(opener);
    EXPECT_TRUE(Shown("Hub/Settings")) << opener;
    EXPECT_TRUE(Shown("Hub/SettingsBack"));
    EXPECT_FALSE(Shown("Hub/Bottom"));
    EXPECT_FALSE(Shown("Hub/Exit"));
    Click("Hub/CloseSettings");
    EXPECT_FALSE(Shown("Hub/Settings"));
    EXPECT_FALSE(Shown("Hub/SettingsBack"));
    EXPECT_TRUE(Shown("Hub/Bottom"));
    EXPECT_TRUE(Shown("Hub/Exit"));
  }
}

TEST_F(MenuPanelsTest, ATabShowsItsPanelAloneAndTheOpenTabChangesNothing) {
  Load("Hub");
  auto color = [&](const char* tab) {
    return At(std::string("Hub/") + tab)->GetComponent<Sprite>()->color;
  };
  // The scene's own grey differs from both colours a tab change paints, so any repaint by the
  // click on the open tab would be noticed.
  const Color chosen{1, 0.5f, 0, 1}, other{0.3f, 0.3f, 0.3f, 1}, untouched{0.5f, 0.5f, 0.5f, 1};
  Click("Hub/TabA");  // already open: not even the colours change
  EXPECT_TRUE(Shown("Hub/RaceButton"));
  EXPECT_EQ(color("TabA"), untouched);
  EXPECT_EQ(color("TabB"), untouched);

  Click("Hub/TabB");
  EXPECT_TRUE(Shown("Hub/PanelB"));
  EXPECT_FALSE(Shown("Hub/PanelA"));
  EXPECT_FALSE(Shown("Hub/PanelC"));
  EXPECT_FALSE(Shown("Hub/RaceButton"));
  EXPECT_EQ(color("TabB"), chosen);
  EXPECT_EQ(color("TabA"), other);
  EXPECT_EQ(color("TabC"), other);

  // Going by way of C makes the return to A close a panel other than the one first opened, and
  // repaint C as unchosen.
  Click("Hub/TabC");
  Click("Hub/TabA");
  EXPECT_TRUE(Shown("Hub/PanelA"));
  EXPECT_FALSE(Shown("Hub/PanelB"));
  EXPECT_FALSE(Shown("Hub/PanelC"));
  EXPECT_EQ(color("TabA"), chosen);
  EXPECT_EQ(color("TabC"), other);
}

TEST_F(MenuPanelsTest, PromptsOpenAndCloseAndSelectionButtonsSwapScreens) {
  Load("Hub");
  Click("Hub/ShowThePrompt");
  EXPECT_TRUE(Shown("Hub/Prompt"));
  Click("Hub/PromptOK");
  EXPECT_FALSE(Shown("Hub/Prompt"));

  Click("Hub/Later");
  EXPECT_TRUE(Shown("Hub/PanelB"));
  EXPECT_FALSE(Shown("Hub/PanelA"));

  // Later has just hidden PanelA. It is put back by hand, and the prompt opened, so that the
  // checks after Single see both being closed by that click.
  At("Hub/PanelA")->SetActive(true);
  Click("Hub/ShowThePrompt");
  // Marks the place in the log from which to count, so that lines written by earlier clicks don't
  // add to the total.
  std::size_t since = Log::NextLineNumber();
  Click("Hub/Single");
  EXPECT_TRUE(Shown("Hub/PanelC"));
  EXPECT_FALSE(Shown("Hub/PanelA"));
  EXPECT_FALSE(Shown("Hub/Prompt")) << "a versus selection closes the prompt";
  EXPECT_EQ(Log::Count("Clicked", since), 1u);

  At("Hub/PanelA")->SetActive(true);
  Click("Hub/Hide");
  EXPECT_FALSE(Shown("Hub/PanelA"));
}

TEST_F(MenuPanelsTest, TheExitPromptsYesCommitsTheStoreAndQuits) {
  Load("Hub");
  Prefs::SetInt("Money", 120);
  // Proves that the new balance is still uncommitted; without it the final check could pass on a
  // store that never had anything to write.
  ASSERT_TRUE(store->HasPending());
  Click("Hub/Yes");
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(store->HasPending());
}

// ---- the garage's back button, on a garage of three cars

class GarageBack : public MenuPanelsTest {
 protected:
  void SetUp() override {
    MenuPanelsTest::SetUp();
    // Stored before the load because the back button takes its car from it: the state test expects
    // CarToSelect to be 1 without any click.
    Prefs::SetInt("SelectedIndex", 1);
    Load("GarageBack");
    back = At("Garage/Back")->GetComponent<BackButton>();
    camera = At("Main Camera")->GetComponent<Animation>();
  }
  // The garage with one panel open, as its entry button leaves it.
  void Open(int condition, const char* panel) {
    // The condition goes out as a message to the object, so the ConditionProbe beside the back
    // button hears it too. A test that checks what a click sends must clear the probe after
    // calling this.
    At("Garage/Back")->SetActive(true);
    At(std::string("Garage/") + panel)->SetActive(true);
    At("Garage/Main")->SetActive(false);
    At("Garage/Back")->SendMessage(msg::myCondition, condition);
  }
  int Evaluations(int car) {
    return At("Garage/Specs/Specs" + std::to_string(car))->GetComponent<ModsProbe>()->evaluations;
  }
  // The camera clip now running backwards from its end, or "" when none runs.
  std::string Rewinding() {
    // A negative speed on an enabled state is what marks a rewind. The camera may have no state
    // for a clip, hence the null check, and if two clips were rewinding the earlier in this list
    // would be returned.
    for (const char* clip : {"CamToCustom", "CamToKits", "CamToRims", "CamToSpoiler"}) {
      AnimationState* state = camera->State(clip);
      if (state && state->enabled() && state->speed < 0.0f) return clip;
    }
    return "";
  }

  // Both point into the scene loaded by SetUp; a test that loads another scene has to look them up
  // again.
  BackButton* back = nullptr;
  Animation* camera = nullptr;
};

// The flags are listed in the order of the condition numbers, so condition c must set entry c and
// clear the other six: 0 gives isColor, 3 gives isKits, 6 gives isSpoiler.
TEST_F(GarageBack, TheConditionMessageSetsExactlyOneStateAndIgnoresOthers) {
  auto flags = [&] {
    return std::vector<bool>{back->isColor, back->isCustom, back->isCars,   back->isKits,
                             back->isRims,  back->isTires,  back->isSpoiler};
  };
  EXPECT_EQ(back->CarToSelect, 1);
  for (int c = 0; c < 7; ++c) {
    At("Garage/Back")->SendMessage(msg::myCondition, c);
    std::vector<bool> expected(7, false);
    expected[c] = true;
    EXPECT_EQ(flags(), expected) << c;
  }
  // The loop ended on 6, so the spoiler flag is set here. Numbers just above, below and far
  // outside 0 to 6 must neither clear it nor set another.
  const std::vector<bool> before = flags();
  for (int c : {7, -1, 100}) {
    At("Garage/Back")->SendMessage(msg::myCondition, c);
    EXPECT_EQ(flags(), before) << c;
  }
}

struct PanelCase {
  int condition;
  const char* panel;
  const char* clip;  // rewound on the main camera, "" for none
  // Whether the click sends EvaluateMods to the stored car's sheet.
  bool evaluates;
};

class GarageBackPanel : public GarageBack, public ::testing::WithParamInterface<PanelCase> {};

// Paint and the four part panels go back to the customisation menu and put the button in its
// state; the button stays up for the next step back.
TEST_P(GarageBackPanel, GoesBackToTheCustomisationMenu) {
  const PanelCase& c = GetParam();
  Open(c.condition, c.panel);
  auto* heard = At("Garage/Back")->GetComponent<ConditionProbe>();
  // Open has already sent this probe the panel's own condition; clearing it leaves just what the
  // click sends.
  heard->conditions.clear();
  Click("Garage/Back");
  EXPECT_TRUE(Shown("Garage/Custom"));
  EXPECT_FALSE(Shown(std::string("Garage/") + c.panel));
  EXPECT_TRUE(back->isCustom);
  EXPECT_FALSE(back->isColor || back->isKits || back->isRims || back->isTires || back->isSpoiler);
  EXPECT_EQ(heard->conditions, std::vector<int>{1}) << "every receiver on the object hears it";
  // SelectedIndex is 1, so car 1's sheet is the one that may be evaluated; the sum on the next
  // line shows that the other two heard nothing.
  EXPECT_EQ(Evaluations(1), c.evaluates ? 1 : 0);
  EXPECT_EQ(Evaluations(0) + Evaluations(2), 0);
  EXPECT_EQ(Rewinding(), c.clip);
  EXPECT_TRUE(Shown("Garage/Back"));
  EXPECT_FALSE(Shown("Garage/Main"));
}

// Conditions 1 and 2 are absent because the customisation menu and the car list go back to the
// main panel and have tests of their own. Tires expects CamToRims: the two wheel panels share a
// camera clip.
INSTANTIATE_TEST_SUITE_P(Panels, GarageBackPanel,
                         ::testing::Values(PanelCase{0, "Colors", "", false},
                                           PanelCase{3, "Kits", "CamToKits", true},
                                           PanelCase{4, "Rims", "CamToRims", true},
                                           PanelCase{5, "Tires", "CamToRims", true},
                                           PanelCase{6, "Spoiler", "CamToSpoiler", true}));

// Walks two steps back: the first click puts the button in the custom state, and the second acts
// on that state without a new condition message in between.
TEST_F(GarageBack, KitsBackBackReachesTheMainPanelAndHidesTheButton) {
  Open(BackButton::kKits, "Kits");
  Click("Garage/Back");
  ASSERT_TRUE(Shown("Garage/Custom"));
  // Gives the first rewind time to run before the second press starts the next one.
  for (int i = 0; i < 90; ++i) engine.Frame();
  Click("Garage/Back");
  EXPECT_EQ(Rewinding(), "CamToCustom");
  EXPECT_FALSE(Shown("Garage/Custom"));
  EXPECT_TRUE(Shown("Garage/Main"));
  EXPECT_TRUE(Shown("Garage/Exit"));
  EXPECT_FALSE(Shown("Garage/Back"));
  EXPECT_TRUE(back->isCustom) << "the flags wait for the next entry button";
}

// Three indexes are in play: 1 stored when the scene loaded, 2 browsed and 0 stored since. Ending
// on car 0 shows that the click reads the store anew instead of using the value from the load or
// the car on show.
TEST_F(GarageBack, LeavingTheCarListShowsTheStoredCarNotTheBrowsedOne) {
  Open(BackButton::kCars, "Cars");
  At("Garage/Showroom/Car2")->SetActive(true);  // browsed
  At("Garage/Specs/Specs2")->SetActive(true);
  Prefs::SetInt("SelectedIndex", 0);  // the car list bought and selected car 0 meanwhile
  Click("Garage/Back");
  EXPECT_EQ(back->CarToSelect, 0);
  EXPECT_TRUE(Shown("Garage/Showroom/Car0"));
  EXPECT_TRUE(Shown("Garage/Specs/Specs0"));
  for (const char* hidden : {"Garage/Showroom/Car1", "Garage/Showroom/Car2", "Garage/Specs/Specs1",
                             "Garage/Specs/Specs2", "Garage/Cars", "Garage/Back"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_EQ(Evaluations(0), 1);
  EXPECT_TRUE(Shown("Garage/Main"));
  EXPECT_TRUE(Shown("Garage/Exit"));
}

// The garage has cars 0 to 2, so 9 matches none. The click must log it once and still lead back to
// the main panel, or the player would be stuck in the list.
TEST_F(GarageBack, AStoredCarOutsideTheRosterIsReportedAndShowsNoCar) {
  Open(BackButton::kCars, "Cars");
  Prefs::SetInt("SelectedIndex", 9);
  std::size_t since = Log::NextLineNumber();
  Click("Garage/Back");
  EXPECT_EQ(Log::Count("no car 9", since), 1u);
  EXPECT_TRUE(Shown("Garage/Main"));
  EXPECT_FALSE(Shown("Garage/Cars"));
}

TEST_F(GarageBack, WithNoStateSetAClickDoesNothing) {
  // Shown by hand rather than through Open, which would send a condition and so set a state.
  At("Garage/Back")->SetActive(true);
  At("Garage/Kits")->SetActive(true);
  Click("Garage/Back");
  EXPECT_TRUE(Shown("Garage/Kits"));
  EXPECT_TRUE(Shown("Garage/Back"));
  EXPECT_EQ(Rewinding(), "");
}

// ---- mission lists

TEST_F(MenuPanelsTest, AMissionListGoesBackOnlyOnceItsClipHasRun) {
  Load("MissionBack");
  auto* bar = At("Canvas/Bar")->GetComponent<GoUpProbe>();
  Click("Canvas/Missions/Back");
  // The two runs bracket the moment of return: nothing has changed 0.45 s after the click, and by
  // 0.55 s the list is gone and the menu is up.
  engine.RunFor(0.45);
  EXPECT_FALSE(Shown("Canvas/Main"));
  EXPECT_TRUE(Shown("Canvas/Missions"));
  engine.RunFor(0.1);
  EXPECT_TRUE(Shown("Canvas/Main"));
  EXPECT_FALSE(Shown("Canvas/Missions"));
  EXPECT_EQ(bar->times.size(), 1u);
}

// Two quick presses: the list is gone after the first one's clip and the bar comes up once,
// not twice, because the second routine ends with the list it belongs to.
TEST_F(MenuPanelsTest, BackPressedTwiceQuicklyBringsTheMenuBackOnce) {
  Load("MissionBack");
  auto* bar = At("Canvas/Bar")->GetComponent<GoUpProbe>();
  Click("Canvas/Missions/Back");
  engine.Frame();
  Click("Canvas/Missions/Back");
  // Well past the end of both slides, so a second routine that outlived the list would have sent
  // its GoUp by now.
  engine.RunFor(1.5);
  EXPECT_TRUE(Shown("Canvas/Main"));
  EXPECT_FALSE(Shown("Canvas/Missions"));
  EXPECT_EQ(bar->times.size(), 1u);
}

// No frame is run between the click and the checks, so a return that waited for a clip would fail
// here.
TEST_F(MenuPanelsTest, TheVersusBackIsImmediate) {
  Load("MissionBack");
  auto* bar = At("Canvas/Bar")->GetComponent<GoUpProbe>();
  Click("Canvas/Versus/Back");
  EXPECT_TRUE(Shown("Canvas/Main"));
  EXPECT_FALSE(Shown("Canvas/Versus/Back"));
  EXPECT_EQ(bar->times.size(), 1u);
}

// Another panel opened while the list slides away: the versus screen's back shows the main
// menu at once; the slide still ends as it began, and the menu stays up.
TEST_F(MenuPanelsTest, APanelOpenedWhileTheListSlidesKeepsBothSteps) {
  Load("MissionBack");
  auto* bar = At("Canvas/Bar")->GetComponent<GoUpProbe>();
  Click("Canvas/Missions/Back");
  // Less than the 0.45 s for which the list is known to stay, so the second click lands in the
  // middle of the slide.
  engine.RunFor(0.2);
  Click("Canvas/Versus/Back");
  EXPECT_TRUE(Shown("Canvas/Main"));
  EXPECT_TRUE(Shown("Canvas/Missions")) << "the slide is still under way";
  // Brings the total to 0.7 s, past the end of the slide.
  engine.RunFor(0.5);
  EXPECT_TRUE(Shown("Canvas/Main"));
  EXPECT_FALSE(Shown("Canvas/Missions"));
  EXPECT_FALSE(Shown("Canvas/Versus/Back"));
  // One GoUp from the versus back and one from the end of the slide; neither cancels the other.
  EXPECT_EQ(bar->times.size(), 2u);
}

// ---- links

class LinkButtons : public MenuPanelsTest {
 protected:
  // The opener's records and the declared apps are static, shared by the tests of a process. They
  // are reset here and again in TearDown, so nothing leaks in or out.
  void SetUp() override {
    MenuPanelsTest::SetUp();
    SystemOpener::Reset();
    InstalledApps::Reset();
  }
  void TearDown() override {
    SystemOpener::Reset();
    InstalledApps::Reset();
    MenuPanelsTest::TearDown();
  }
  // Flattens a record to "kind target outcome". An empty target leaves two spaces in a row, which
  // is why the refused address reads "address  refused".
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (const OpenRecord& r : SystemOpener::Records())
      out.push_back(r.kind + " " + r.target + " " + r.outcome);
    return out;
  }
};

TEST_F(LinkButtons, AnEmptyAddressIsRefusedNotOpened) {
  GameObject* link = engine.CreateObject("Link");
  auto* url = link->AddComponent<OpenURL>();
  url->OnClick();
  url->myURL = "https://copperwave-racer.example/";
  url->OnClick();
  EXPECT_EQ(Opened(),
            (std::vector<std::string>{"address  refused",
                                      "address https://copperwave-racer.example/ recorded"}));
}

TEST_F(LinkButtons, TheSiblingAppOpensWhenInstalledElseItsStorePage) {
  GameObject* button = engine.CreateObject("Dunes");
  auto* app = button->AddComponent<OpenAppOnClick>();
  EXPECT_EQ(app->bundleID, "com.quillstone.copperwave7dunes");
  app->StoreURL = "https://apps.copperwave-racer.example/dunes";
  // The same button is clicked before and after the app is declared installed, so the two records
  // show the store page first and the app second. Both clicks look the app up and log their line.
  std::size_t since = Log::NextLineNumber();
  app->OnClick();
  InstalledApps::Declare(app->bundleID, true);
  app->OnClick();
  EXPECT_EQ(Opened(), (std::vector<std::string>{
                          "address https://apps.copperwave-racer.example/dunes recorded",
                          "app com.quillstone.copperwave7dunes recorded"}));
  EXPECT_EQ(InstalledApps::Probes().size(), 2u);
  EXPECT_EQ(Log::Count("********LaunchOtherApp", since), 2u);
}

// ---- helpers of several screens

struct ModeCase {
  const char* mode;
  bool restartShown;
};

class RestartInMode : public MenuPanelsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RestartInMode, OnlyAVersusRaceHidesTheRestartButton) {
  GameManager::GameType = GetParam().mode;
  GameObject* finish = engine.CreateObject("Finish");
  GameObject* restart = engine.CreateObject("Restart", finish);
  // Switched off while MultiCheck is added, so RestartButton is already set when SetActive(true)
  // brings the component to life.
  finish->SetActive(false);
  finish->AddComponent<MultiCheck>()->RestartButton = restart;
  finish->SetActive(true);
  EXPECT_EQ(restart->activeSelf(), GetParam().restartShown);
}

// The lower-case "multiplayer" keeps the button, so the mode is compared with regard to case; an
// empty mode counts as no versus race.
INSTANTIATE_TEST_SUITE_P(Modes, RestartInMode,
                         ::testing::Values(ModeCase{"Multiplayer", false},
                                           ModeCase{"Mission", true}, ModeCase{"TimeTrial", true},
                                           ModeCase{"", true}, ModeCase{"multiplayer", true}));

// On a real track: the finish screen of a versus race offers no restart, a mission's does.
TEST_F(MenuPanelsTest, TheTracksFinishScreenHidesRestartOnlyInVersus) {
  for (const char* mode : {"Multiplayer", "Mission"}) {
    GameManager::GameType = mode;
    Load("Level");
    At("Canvas/Finish")->SetActive(true);
    EXPECT_EQ(Shown("Canvas/Finish/Restart"), std::string(mode) == "Mission") << mode;
  }
}

TEST_F(MenuPanelsTest, AKeptObjectSurvivesSceneLoadsOnceAndKeepsTheScreenAwake) {
  // Starts from false so that the true seen below must come from the kept object; the last line
  // puts the static flag back for later tests.
  Screen::SetNeverSleep(false);
  Load("Hub");
  auto keep = [&] {
    GameObject* music = engine.CreateObject("Music Manager");
    music->AddComponent<DontDestry>();
  };
  keep();
  EXPECT_TRUE(Screen::neverSleep());
  Load("MissionBack");
  keep();  // the scene that made it, visited again
  engine.Frame();
  int copies = 0;
  // Counts root objects by name. One means that the first copy survived the load and the second
  // gave way; 0 would be a lost object and 2 a doubled one.
  for (const auto& root : engine.roots()) copies += root->name() == "Music Manager";
  EXPECT_EQ(copies, 1);
  Screen::SetNeverSleep(false);
}

}  // namespace
}  // namespace cw
