/*
 * Checks how a tap is routed to retained widgets such as buttons, sliders, toggles and text
 * inputs. A tap is put into the engine's input, frames run so that immediate-mode GUI gets the
 * first chance at the release, and then UiInput::Route offers it to the topmost widget under the
 * pointer. A release that was taken is marked as claimed and is not delivered again. Buttons
 * record their clicks by object name in one shared list, whose order the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"

namespace cw {
namespace {

// Shared by all ClickLog components and alive for the whole process, so SetUp clears it before
// each test.
std::vector<std::string>& Clicks() {
  static std::vector<std::string> clicks;
  return clicks;
}

class ClickLog : public Component {
 public:
  void OnClick() { Clicks().push_back(gameObject()->name()); }
  static void Reflect(TypeBuilder<ClickLog>& t) { t.Message(msg::OnClick, &ClickLog::OnClick); }
};

// An immediate-mode button over the widgets, as the pause overlay draws one.
class OverlayButton : public Component {
 public:
  Rect area;
  bool pressed = false;
  // Button stands to the left of || so that it is called in each pass; the other way round, the
  // button would no longer be drawn once pressed. A press, once seen, is kept.
  void OnGUI() override { pressed = Gui::Current().Button(area, "Resume") || pressed; }
};

class UiInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<ClickLog>("UiInputTestClickLog");
    TypeRegistry::Add<OverlayButton>("UiInputTestOverlayButton");
    Clicks().clear();
  }

  // The ClickLog sits on the button's own object, where OnClick arrives, so a click shows up in
  // the list under the given name.
  Button* MakeButton(const std::string& name, Rect rect, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* b = o->AddComponent<Button>();
    b->rect = rect;
    o->AddComponent<ClickLog>();
    return b;
  }

  // A press and a release at the points, then the router as the engine hook would run it.
  bool TapThrough(Vector2 press, Vector2 release) {
    // Both pointer changes are made before a frame runs, and two frames follow so that press and
    // release are both handled. Routing is called by hand because most tests do not install it.
    engine.input().SetPointer(press, true);
    engine.input().SetPointer(release, false);
    engine.Frame();
    engine.Frame();
    return UiInput::Route(engine);
  }
  bool TapThrough(Vector2 at) { return TapThrough(at, at); }

  Engine engine;
};

TEST_F(UiInputTest, TheLaterWidgetInSceneOrderIsOnTop) {
  GameObject* panel = MakeButton("Panel", {0, 0, 400, 400})->gameObject();
  MakeButton("Inner", {50, 50, 100, 100}, panel);
  MakeButton("Elsewhere", {500, 0, 100, 100});
  // The point 60,60 lies in both buttons and goes to the child, which comes after its parent in
  // scene order; 300,300 lies in the panel alone.
  EXPECT_TRUE(TapThrough({60, 60}));
  EXPECT_TRUE(TapThrough({300, 300}));
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Inner", "Panel"}));
}

TEST_F(UiInputTest, HiddenOrSwitchedOffWidgetsAreNotThere) {
  // Created first, so the later buttons would cover it if they counted. They are out of play in
  // three ways: an inactive parent, a disabled component and an inactive object of their own.
  MakeButton("Below", {0, 0, 200, 200});
  GameObject* closedPanel = engine.CreateObject("Closed");
  MakeButton("InClosedPanel", {0, 0, 200, 200}, closedPanel);
  closedPanel->SetActive(false);
  MakeButton("Off", {0, 0, 200, 200})->SetEnabled(false);
  MakeButton("Gone", {0, 0, 200, 200})->gameObject()->SetActive(false);
  TapThrough({10, 10});
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Below"}));
}

TEST_F(UiInputTest, AGreyedOutButtonSwallowsTheTap) {
  MakeButton("Below", {0, 0, 200, 200});
  // This differs from SetEnabled(false) in the test above: the button is still there and takes the
  // tap, but sends no click.
  MakeButton("Greyed", {0, 0, 200, 200})->isEnabled = false;
  EXPECT_TRUE(TapThrough({10, 10}));
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(UiInputTest, PicturesAndTextDoNotCoverButtons) {
  MakeButton("Play", {0, 0, 200, 200});
  auto* label = engine.CreateObject("Caption")->AddComponent<Label>();
  label->rect = {0, 0, 200, 200};
  auto* image = engine.CreateObject("Glow")->AddComponent<Image>();
  image->rect = {0, 0, 200, 200};
  TapThrough({10, 10});
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Play"}));
}

TEST_F(UiInputTest, APressThatSlidOntoAWidgetIsNoTap) {
  MakeButton("Buy", {0, 0, 100, 100});
  EXPECT_FALSE(TapThrough({500, 500}, {10, 10}));
  EXPECT_TRUE(Clicks().empty());
  // A release that no widget took stays unclaimed, so others can still use it.
  EXPECT_FALSE(engine.input().releaseClaimed());
}

TEST_F(UiInputTest, AnImmediateModeButtonThatTookTheReleaseWins) {
  MakeButton("Buy", {0, 0, 100, 100});
  auto* overlay = engine.CreateObject("Overlay")->AddComponent<OverlayButton>();
  overlay->area = {0, 0, 100, 100};
  // The overlay claims the release during the GUI pass, before Route runs, so Route finds nothing
  // left to deliver and returns false.
  EXPECT_FALSE(TapThrough({10, 10}));
  EXPECT_TRUE(overlay->pressed);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(UiInputTest, ARoutedTapClaimsTheRelease) {
  MakeButton("Buy", {0, 0, 100, 100});
  EXPECT_TRUE(TapThrough({10, 10}));
  EXPECT_TRUE(engine.input().releaseClaimed());
  // The same release is not delivered twice.
  EXPECT_FALSE(UiInput::Route(engine));
  EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(UiInputTest, HitsFollowTheLayoutOnOtherScreens) {
  // The rectangle ends at 1280 x 800, so with the bottom right anchor it stays in the corner when
  // the screen size changes.
  Button* b = MakeButton("Corner", {1180, 700, 100, 100});
  b->anchor = Anchor::BottomRight;
  engine.SetScreenSize(640, 800);
  // Scale 0.5 from the bottom right: the button covers 590..640 x 750..800.
  EXPECT_FALSE(TapThrough({585, 760}));
  EXPECT_TRUE(TapThrough({600, 760}));
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Corner"}));
}

TEST_F(UiInputTest, ATapSetsASliderFromWhereItLands) {
  auto* slider = engine.CreateObject("Volume")->AddComponent<Slider>();
  slider->rect = {100, 0, 200, 50};
  TapThrough({150, 10});
  // The value is the tap's share of the width: (150 - 100) / 200 = 0.25.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  // The very right edge is outside the half-open rectangle; just inside is nearly full.
  TapThrough({299, 10});
  // (299 - 100) / 200 = 0.995, the most a tap on a whole pixel can give here.
  EXPECT_NEAR(slider->value(), 0.995f, 1e-4);
}

TEST_F(UiInputTest, ATapFlipsAToggle) {
  auto* toggle = engine.CreateObject("Sound")->AddComponent<Toggle>();
  toggle->rect = {0, 0, 50, 50};
  TapThrough({10, 10});
  EXPECT_TRUE(toggle->value());
}

TEST_F(UiInputTest, TappingFocusesATextInputAndTappingElsewhereEndsEditing) {
  GameObject* o = engine.CreateObject("Name");
  auto* label = o->AddComponent<Label>();
  label->rect = {0, 0, 300, 40};
  auto* input = o->AddComponent<TextInput>();
  input->label = label;
  // With no rectangle of its own, the input is hit where its label is.
  TapThrough({20, 20});
  EXPECT_TRUE(input->focused());
  // No widget lies at this point, yet the tap still has an effect: it takes the focus away.
  TapThrough({600, 600});
  EXPECT_FALSE(input->focused());
}

TEST_F(UiInputTest, InstalledRoutingRunsAfterTheGuiPassOfEveryFrame) {
  MakeButton("Buy", {0, 0, 100, 100});
  int presents = 0;
  // Set before Install, and counted below, to show that installing the routing keeps the present
  // callback that was already there.
  engine.SetPresent([&presents] { ++presents; });
  UiInput::Install(engine);
  engine.input().SetPointer({10, 10}, true);
  engine.input().SetPointer({10, 10}, false);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(Clicks(), (std::vector<std::string>{"Buy"}));
  EXPECT_EQ(presents, 2);
}

TEST_F(UiInputTest, ATapOnBareScreenReachesNoWidget) {
  MakeButton("Buy", {0, 0, 100, 100});
  // The button is half-open and ends at 100, so 150,150 is outside it. The lookup gives null and
  // Tap reports that nothing was hit.
  EXPECT_EQ(UiInput::WidgetAt(engine, {150, 150}), nullptr);
  EXPECT_FALSE(UiInput::Tap(engine, {150, 150}));
}

}  // namespace
}  // namespace cw
