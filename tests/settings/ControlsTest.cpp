/*
 * Checks how the stored control scheme and steering sensitivity reach the option toggles, the
 * player's car and the on-screen driving controls. The components read the store when their object
 * becomes active, so the tests write the preferences, build the object inactive, fill in its
 * fields and only then activate it. Tables of cases cover known schemes, a missing key and words
 * the game does not know. Starting states are often set opposite to the expected result, so that a
 * component that does nothing fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/vehicle/VehicleController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"
#include "settings/ControlsButton.h"
#include "settings/GetControls.h"
#include "settings/GetControlsOld.h"
#include "settings/MyControls.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Shared ground for the choosers, the car and the layout. The engine belongs to the fixture, so
// the objects made by the helpers last as long as the test, and the returned pointers are not for
// the caller to delete.
class ControlsTest : public test_support::GameTest {
 protected:
  // An inactive option object with its toggle; activate it to let the chooser look.
  template <class Chooser>
  Chooser* Option(const std::string& name, int group) {
    GameObject* o = engine.CreateObject(name);
    // The object is switched off before any component is added. Otherwise the chooser could look
    // at the store before its toggle and the caller's isTilt, isButton or isWheel are set.
    o->SetActive(false);
    auto* toggle = o->AddComponent<Toggle>();
    // Toggles with the same group number form one choice: marking one clears the others.
    toggle->group = group;
    auto* chooser = o->AddComponent<Chooser>();
    chooser->myToggle = toggle;
    return chooser;
  }

  VehicleController* Car() {
    GameObject* o = engine.CreateObject("Car");
    // GetControls is given no car and finds it by this tag.
    o->SetTag("Player");
    return o->AddComponent<VehicleController>();
  }

  Engine engine;
};

// One row: the scheme in the store beforehand, the option that must be marked, and the scheme in
// the store afterwards.
struct SchemeCase {
  const char* stored;  // nullptr: missing
  const char* marked;  // the three-way chooser's option that shows
  const char* storedAfter;
};

class ThreeWay : public ControlsTest, public ::testing::WithParamInterface<SchemeCase> {};

// Each option looks at the stored scheme when it comes up; a missing scheme becomes "Buttons",
// and a word the game does not know marks "Buttons" without being replaced.
TEST_P(ThreeWay, MarksTheStoredScheme) {
  const SchemeCase& c = GetParam();
  // A null entry leaves the key unset, which is a different case from storing an unknown word.
  if (c.stored) Prefs::SetString(ProgressKeys::Controls, c.stored);
  auto* tilt = Option<ControlsButton>("Tilt", 1);
  tilt->isTilt = true;
  auto* buttons = Option<ControlsButton>("Buttons", 1);
  buttons->isButton = true;
  auto* wheel = Option<ControlsButton>("Wheel", 1);
  wheel->isWheel = true;
  // The tilt option comes up first, so with a missing key it is the one that meets the empty
  // store, although the mark must end on Buttons.
  for (ControlsButton* b : {tilt, buttons, wheel}) b->gameObject()->SetActive(true);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), c.storedAfter);
  // All three toggles are checked, so a second mark fails as surely as a missing one.
  EXPECT_EQ(tilt->myToggle->value(), std::string(c.marked) == "Tilt");
  EXPECT_EQ(buttons->myToggle->value(), std::string(c.marked) == "Buttons");
  EXPECT_EQ(wheel->myToggle->value(), std::string(c.marked) == "Wheel");
}

// Matching is exact, including case: the last row stores "tilt", which marks Buttons and is still
// "tilt" afterwards. The first row has no key and ends with "Buttons" both marked and stored.
INSTANTIATE_TEST_SUITE_P(Schemes, ThreeWay,
                         ::testing::Values(SchemeCase{nullptr, "Buttons", "Buttons"},
                                           SchemeCase{"Tilt", "Tilt", "Tilt"},
                                           SchemeCase{"Buttons", "Buttons", "Buttons"},
                                           SchemeCase{"Wheel", "Wheel", "Wheel"},
                                           SchemeCase{"tilt", "Buttons", "tilt"}));

// A three-way option stores its scheme and leaves the car alone; a two-way option switches the
// car's tilt steering at once.
TEST_F(ControlsTest, TheTwoWayChooserSteersTheCarAtOnceTheThreeWayOneOnlyStores) {
  VehicleController* car = Car();
  auto* wheel = Option<ControlsButton>("Wheel", 1);
  wheel->isWheel = true;
  auto* tilt3 = Option<ControlsButton>("Tilt3", 1);
  tilt3->isTilt = true;
  tilt3->gameObject()->SetActive(true);
  wheel->gameObject()->SetActive(true);
  // Nothing was stored before, so Buttons is the scheme until this click. The click must change
  // the store and the mark while the car's useTilt stays false.
  ASSERT_TRUE(tilt3->myToggle->Click());
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), "Tilt");
  EXPECT_FALSE(car->useTilt);
  EXPECT_TRUE(tilt3->myToggle->value());
  EXPECT_FALSE(wheel->myToggle->value()) << "one chooser, one mark";

  // Group 2 keeps these toggles apart from the three-way ones in group 1, so a click here does not
  // disturb the marks there.
  auto* tilt2 = Option<MyControls>("Tilt2", 2);
  tilt2->isTilt = true;
  tilt2->mySettings = car;
  auto* buttons2 = Option<MyControls>("Buttons2", 2);
  buttons2->isButton = true;
  buttons2->mySettings = car;
  // Written directly to the store, since this chooser has no wheel option. It has to happen before
  // the two options are activated, as that is when they read it.
  Prefs::SetString(ProgressKeys::Controls, "Wheel");
  tilt2->gameObject()->SetActive(true);
  buttons2->gameObject()->SetActive(true);
  EXPECT_TRUE(buttons2->myToggle->value()) << "the wheel counts as buttons here";
  EXPECT_FALSE(car->useTilt);
  // Both directions are tried: tilt on, then back to buttons, with the car and the store checked
  // after each click.
  ASSERT_TRUE(tilt2->myToggle->Click());
  EXPECT_TRUE(car->useTilt);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), "Tilt");
  ASSERT_TRUE(buttons2->myToggle->Click());
  EXPECT_FALSE(car->useTilt);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), "Buttons");
}

TEST_F(ControlsTest, TheTwoWayChooserOnAFreshInstallationStoresButtons) {
  VehicleController* car = Car();
  // Starts from tilt, so the false expected below can only come from the chooser. Only the tilt
  // option exists here, which shows that it stores the default even when that default is not its
  // own scheme.
  car->useTilt = true;
  auto* tilt = Option<MyControls>("Tilt", 2);
  tilt->isTilt = true;
  tilt->mySettings = car;
  tilt->gameObject()->SetActive(true);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), "Buttons");
  EXPECT_FALSE(car->useTilt);
  EXPECT_FALSE(tilt->myToggle->value());
}

// One row: stored scheme and sensitivity, then the expected tilt flag and steering gain. The
// sensitivity is kept as text so that a null pointer can mean a missing key.
struct SteerCase {
  const char* scheme;  // nullptr: missing
  bool tilt;
  const char* sensitivity;  // nullptr: missing
  float gain;
};

class RaceSteering : public ControlsTest, public ::testing::WithParamInterface<SteerCase> {};

// The race's controls put the stored scheme and sensitivity into the player's car, found by
// its tag; the store is left as it was.
TEST_P(RaceSteering, TheCarSteersAsStored) {
  const SteerCase& c = GetParam();
  if (c.scheme) Prefs::SetString(ProgressKeys::Controls, c.scheme);
  if (c.sensitivity) Prefs::SetFloat(ProgressKeys::Sensitivity, std::stof(c.sensitivity));
  VehicleController* car = Car();
  // The flag begins as the opposite of the expected one, so every row needs a real write to pass.
  car->useTilt = !c.tilt;
  GameObject* controls = engine.CreateObject("Controls");
  controls->SetActive(false);
  controls->AddComponent<GetControls>();
  controls->SetActive(true);
  EXPECT_EQ(car->useTilt, c.tilt);
  EXPECT_FLOAT_EQ(car->steerSensitivity, c.gain);
  // A key that was missing must still be missing: unlike the choosers, this component does not
  // store a default.
  EXPECT_EQ(Prefs::HasKey(ProgressKeys::Controls), c.scheme != nullptr);
  EXPECT_EQ(Prefs::HasKey(ProgressKeys::Sensitivity), c.sensitivity != nullptr);
}

// The gains fit 0.5 * 4^s, with s held to at most 1: 0 gives 0.5, 0.75 gives about 1.414, 1 gives
// 2, and 7 also gives 2. A missing sensitivity gives 1, as s = 0.5 would. "Tilt " with its
// trailing space is not taken for tilt.
INSTANTIATE_TEST_SUITE_P(Stored, RaceSteering,
                         ::testing::Values(SteerCase{nullptr, false, nullptr, 1.0f},
                                           SteerCase{"Tilt", true, "0", 0.5f},
                                           SteerCase{"Buttons", false, "1", 2.0f},
                                           SteerCase{"Wheel", false, "0.75", 1.41421356f},
                                           SteerCase{"Tilt ", false, "7", 2.0f}));

// One row: the stored scheme, which controls must be visible, and the stored word afterwards. For
// an unknown scheme the four flags only fix the starting state.
struct LayoutCase {
  const char* scheme;  // nullptr: missing
  // Shown after the arrangement: steering buttons, brake left, brake right, wheel.
  bool buttons, brakeLeft, brakeRight, wheel;
  const char* storedAfter;
};

class Layout : public ControlsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, TheDrivingControlsFollowTheScheme) {
  const LayoutCase& c = GetParam();
  if (c.scheme) Prefs::SetString(ProgressKeys::Controls, c.scheme);
  GameObject* root = engine.CreateObject("Controls");
  // Inactive while the parts are made and assigned, so the arrangement runs once, on activation,
  // with every reference in place.
  root->SetActive(false);
  auto* layout = root->AddComponent<GetControlsOld>();
  auto part = [&](const char* name) { return engine.CreateObject(name, root); };
  layout->LRButtons = {part("Left"), part("Right")};
  layout->BrakeOnLeft = part("BrakeLeft");
  layout->BrakeOnRight = part("BrakeRight");
  layout->AccelButton = part("Gas");
  layout->SteeringWheel = part("Wheel");
  layout->Nos_Button = part("Nitro");
  // Start from the opposite of every expectation, so that each control has to be moved.
  for (GameObject* b : layout->LRButtons) b->SetActive(!c.buttons);
  layout->BrakeOnLeft->SetActive(!c.brakeLeft);
  layout->BrakeOnRight->SetActive(!c.brakeRight);
  layout->SteeringWheel->SetActive(!c.wheel);
  // Gas and nitro have no column in the table: they start hidden and must be shown under every
  // known scheme.
  layout->AccelButton->SetActive(false);
  layout->Nos_Button->SetActive(false);
  root->SetActive(true);
  // A word the game does not know moves nothing: every control keeps its starting state.
  bool known = std::string(c.storedAfter) != "Sideways";
  // For an unknown word the expectation is flipped back to the starting state. In the "Sideways"
  // row buttons is false, so the steering buttons start shown and must still be shown.
  auto want = [known](bool shown) { return known ? shown : !shown; };
  for (GameObject* b : layout->LRButtons) EXPECT_EQ(b->activeSelf(), want(c.buttons)) << b->name();
  EXPECT_EQ(layout->BrakeOnLeft->activeSelf(), want(c.brakeLeft));
  EXPECT_EQ(layout->BrakeOnRight->activeSelf(), want(c.brakeRight));
  EXPECT_EQ(layout->SteeringWheel->activeSelf(), want(c.wheel));
  EXPECT_EQ(layout->AccelButton->activeSelf(), known);
  EXPECT_EQ(layout->Nos_Button->activeSelf(), known);
  EXPECT_EQ(Prefs::GetString(ProgressKeys::Controls), c.storedAfter);
}

// Tilt is the one scheme with the brake on the left, and it hides both steering buttons and wheel.
// The missing key gives the same layout as Buttons and is stored as such.
INSTANTIATE_TEST_SUITE_P(
    Schemes, Layout,
    ::testing::Values(LayoutCase{nullptr, true, false, true, false, "Buttons"},
                      LayoutCase{"Tilt", false, true, false, false, "Tilt"},
                      LayoutCase{"Buttons", true, false, true, false, "Buttons"},
                      LayoutCase{"Wheel", false, false, true, true, "Wheel"},
                      LayoutCase{"Sideways", false, false, false, false, "Sideways"}));

}  // namespace
}  // namespace cw
