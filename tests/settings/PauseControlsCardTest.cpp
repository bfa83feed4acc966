/*
 * Loads real track scenes and checks that the controls card in the pause menu is wired to that
 * scene's objects, follows the stored steering scheme and reflects connected controllers. Tests
 * begin with Load, which also runs one frame; those about visible behaviour then go through
 * OpenPause, which runs another. Objects are found by hierarchy path, so renaming a node in a
 * scene fails here. A clicked option is followed from its toggle to the "Controls" preference and
 * on to the player car's useTilt.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/DebugInfo.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "race/PauseButton.h"
#include "settings/ChangeTex.h"
#include "settings/MyControls.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Compared with the whole texture id, query part included, so a new colour or size in a scene must
// be repeated here.
const char* const kPadOff = "texture/icon/gamepad?color=0.4,0.42,0.48&size=128";
const char* const kPadOn = "texture/icon/gamepad?color=copper&size=128";

// The controls card of the pause menu, on the tracks that carry the menu.
class PauseControlsCardTest : public test_support::GameTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  // The preference, the scene source and the physics world are all in place before a test loads
  // its first scene.
  void SetUp() override {
    GameTest::SetUp();
    Prefs::SetString("InstructionShown", "Done");
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  // The assertion leaves only this helper, not the calling test, so callers still check the
  // objects they go on to use.
  void Load(const char* scene) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
    engine.Frame();
  }
  // A missing path is recorded as a failure but null is still returned; a test that cannot go on
  // without the object asserts on the result itself.
  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string Card() { return "Canvas/Pause/ControlsCard/"; }
  // Null means either no such object or an object without a Toggle; only the first is reported
  // here.
  Toggle* Option(const char* name) {
    GameObject* o = At(Card() + "Steering/" + name);
    return o ? o->GetComponent<Toggle>() : nullptr;
  }
  // The pause as its button opens it: the menu shown, the driving controls hidden.
  void OpenPause() {
    GameObject* button = At("Canvas/TopBar/Pause");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<PauseButton>(), nullptr);
    // Calls the handler directly, then runs a frame so that the card's components have updated
    // before anything is read from it.
    button->GetComponent<PauseButton>()->OnClick();
    engine.Frame();
    ASSERT_TRUE(At("Canvas/Pause")->activeInHierarchy());
  }
  VehicleController* PlayerCar() {
    GameObject* player = engine.FindWithTag("Player");
    return player ? player->GetComponent<VehicleController>() : nullptr;
  }
  std::string PadPicture() { return At(Card() + "Pad")->GetComponent<Image>()->texture.id; }

  // Declared before the engine, so it is destroyed after it: the engine is given a pointer to this
  // loader.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_P(PauseControlsCardTest, TheCardIsWiredToThisTracksWheelAndItsOptionsAreOneGroup) {
  Load(GetParam());
  // The wheel's debug line belongs to the test track's driving controls, never to the card.
  EXPECT_TRUE(At("Canvas/Pause")->GetComponentsInChildren<DebugInfo>(true).empty());
  ASSERT_NE(Option("Tilt"), nullptr);
  ASSERT_NE(Option("Buttons"), nullptr);
  // Two options both left at group 0 would pass the equality check below, so zero is ruled out
  // first.
  EXPECT_NE(Option("Tilt")->group, 0);
  EXPECT_EQ(Option("Tilt")->group, Option("Buttons")->group);
  for (const char* name : {"Tilt", "Buttons"}) {
    auto* chooser = At(Card() + "Steering/" + name)->GetComponent<MyControls>();
    ASSERT_NE(chooser, nullptr) << name;
    // Each chooser must hold the toggle of its own option; crossed references would store the
    // other scheme's choice.
    EXPECT_EQ(chooser->myToggle, Option(name)) << name;
  }
  auto* pad = At(Card() + "Pad")->GetComponent<ChangeTex>();
  ASSERT_NE(pad, nullptr);
  // Fatal, because the next lines index both entries: 0 is the picture without a pad, 1 the
  // picture with one.
  ASSERT_EQ(pad->textures.size(), 2u);
  EXPECT_EQ(pad->textures[0].id, kPadOff);
  EXPECT_EQ(pad->textures[1].id, kPadOn);
}

INSTANTIATE_TEST_SUITE_P(Tracks, PauseControlsCardTest,
                         ::testing::Values("Level", "NewLevel", "Track1", "Dunes"));

// Reuses the fixture for tests that name their own scene. They run without a parameter, so
// GetParam must not be called in them.
class PauseCardOnTrack : public PauseControlsCardTest {};

TEST_F(PauseCardOnTrack, TheChosenSchemeShowsAndAClickSwitchesThePlayersTiltAtOnce) {
  // Stored before the load, so the scene comes up with this scheme instead of being switched to
  // it.
  Prefs::SetString("Controls", "Tilt");
  Load("Track1");
  ASSERT_NE(PlayerCar(), nullptr);
  OpenPause();
  EXPECT_TRUE(Option("Tilt")->value());
  EXPECT_FALSE(Option("Buttons")->value());
  EXPECT_TRUE(PlayerCar()->useTilt);

  ASSERT_TRUE(Option("Buttons")->Click());
  engine.Frame();
  EXPECT_EQ(Prefs::GetString("Controls"), "Buttons");
  EXPECT_FALSE(PlayerCar()->useTilt);
  EXPECT_TRUE(Option("Buttons")->value());
  // Tilt was never clicked; it goes off because the two options share a group.
  EXPECT_FALSE(Option("Tilt")->value());

  // The way back is checked too, since a handler that could only turn tilt off would pass the
  // first half.
  ASSERT_TRUE(Option("Tilt")->Click());
  engine.Frame();
  EXPECT_EQ(Prefs::GetString("Controls"), "Tilt");
  EXPECT_TRUE(PlayerCar()->useTilt);
  EXPECT_FALSE(Option("Buttons")->value());
}

TEST_F(PauseCardOnTrack, ThePadPictureFollowsControllersComingAndGoing) {
  Load("Track1");
  engine.input().SetGameControllers(1);  // plugged in while the menu was hidden
  OpenPause();
  EXPECT_EQ(PadPicture(), kPadOn);
  engine.input().SetGameControllers(0);
  engine.Frame();
  EXPECT_EQ(PadPicture(), kPadOff);
  // One and two controllers give the same picture. The card holds two textures, at 0 and 1, so a
  // count of 2 cannot serve as the index.
  engine.input().SetGameControllers(2);
  engine.Frame();
  EXPECT_EQ(PadPicture(), kPadOn);
  engine.input().SetGameControllers(1);  // one of two pulled out: still a pad
  engine.Frame();
  EXPECT_EQ(PadPicture(), kPadOn);
}

// The test track shows the wheel's state with the driving controls, so a pause hides it.
TEST_F(PauseCardOnTrack, TheTestTracksWheelLineReadsTheOnScreenWheelAndThePauseHidesIt) {
  Load("Level");
  GameObject* info = At("Canvas/Controls/WheelInfo");
  ASSERT_NE(info, nullptr);
  auto* debug = info->GetComponent<DebugInfo>();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->debugLabel, info->GetComponent<Label>());
  auto* wheel = At("Canvas/Controls/Wheel")->GetComponent<TouchSteeringWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(debug->steeringWheelController, wheel);
  engine.RunFor(12.0);
  // Without this check the last expectation could pass on a line that was hidden all along.
  ASSERT_TRUE(info->activeInHierarchy());
  // The state is written straight into the wheel, with no touch, so the label must read Pressed:
  // False. Whole numbers print without decimals: -45.0 becomes -45.
  wheel->angle = -45.0f;
  wheel->value = -0.5f;
  engine.Frame();
  EXPECT_EQ(info->GetComponent<Label>()->text, "Input value: -0.5 Angle value: -45 Pressed: False");
  OpenPause();
  EXPECT_FALSE(info->activeInHierarchy());
}

}  // namespace
}  // namespace cw
