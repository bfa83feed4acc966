/*
 * Feeds made-up fingers and keys to the engine and checks what reaches the car's steering, gas,
 * brake and handbrake inputs. The first half builds a bare car on flat ground and wires each
 * on-screen control to it by hand, so that single inputs and their sums can be checked as exact
 * numbers. The second half loads a real track, where the scene does the wiring, and drives the car
 * with two fingers. A touch is played as a sequence: one frame with the finger in phase Began,
 * then frames in which it is moved or held, since the wheel's turn is measured from where it was
 * gripped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "race/RaceCarController.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"
#include "support/TestCar.h"

namespace cw {
namespace {

using Phase = Touch::Phase;

// Takes a point measured from the top of the screen, as the controls' rectangles are, and flips
// it, because touch positions are measured from the bottom: y 500 on a screen 800 high becomes
// 300.
Touch Finger(int id, Vector2 topLeft, Phase phase, float screenHeight = 800.0f) {
  Touch t;
  t.fingerId = id;
  t.position = {topLeft.x, screenHeight - topLeft.y};
  t.phase = phase;
  return t;
}

Vector2 Centre(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// ---- which input wins: a car on flat ground with its on-screen controls

class TouchDrivingTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PhysicsWorld::Install(engine);
    engine.AddRoot(testcar::Ground());
    car = engine.AddRoot(testcar::Car<RaceCarController>("Car", {0, 0, 0}, 150, &controller));
    controller->playerInput = true;
    wheel = engine.CreateObject("Wheel")->AddComponent<TouchSteeringWheel>();
    // The rectangles do not overlap, so a finger lands on one control only. The wheel's hub is at
    // (200, 500), which the finger positions in the cases below rely on.
    wheel->rect = {100, 400, 200, 200};
    gas = Button("Gas", {1000, 500, 100, 200});
    brake = Button("Brake", {850, 500, 100, 200});
    handbrake = Button("Handbrake", {1100, 300, 100, 100});
    controller->steerLeftButton = Button("SteerLeft", {400, 600, 100, 100});
    controller->steerRightButton = Button("SteerRight", {520, 600, 100, 100});
    controller->steeringWheel = wheel;
    controller->gasPedal = gas;
    controller->brakePedal = brake;
    controller->handbrakeButton = handbrake;
  }
  TouchButton* Button(const char* name, Rect rect) {
    auto* b = engine.CreateObject(name)->AddComponent<TouchButton>();
    b->rect = rect;
    return b;
  }

  Engine engine;
  GameObject* car = nullptr;
  RaceCarController* controller = nullptr;
  TouchSteeringWheel* wheel = nullptr;
  TouchButton *gas = nullptr, *brake = nullptr, *handbrake = nullptr;
};

// One mix of held inputs and the four values the car should read from it. A quarter turn of the
// wheel counts as half its range, hence the 0.5 in the steer column.
struct SourceCase {
  const char* what;
  const char* key;      // held on the keyboard, or nullptr
  bool wheelHalfRight;  // the wheel turned a quarter clockwise
  const char* pedal;    // the button held on the screen, or nullptr
  bool touchOnly;       // useTouchControls
  float steer, gas, brake, handbrake;
};

class InputSources : public TouchDrivingTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(InputSources, TheScreensControlsAddToTheKeys) {
  const SourceCase& c = GetParam();
  controller->useTouchControls = c.touchOnly;
  engine.Frame();
  if (c.key) engine.input().SetKey(c.key, true);
  std::vector<Touch> down, held;
  if (c.wheelHalfRight) {
    // Grips the wheel 80 to the right of its hub and then drags to 80 below it, a quarter turn
    // clockwise.
    down.push_back(Finger(1, {280, 500}, Phase::Began));
    held.push_back(Finger(1, {200, 580}, Phase::Moved));
  }
  if (c.pedal) {
    Vector2 at = Centre(engine.Find(c.pedal)->GetComponent<TouchButton>()->screenRect());
    down.push_back(Finger(2, at, Phase::Began));
    held.push_back(Finger(2, at, Phase::Stationary));
  }
  // The press gets a frame of its own before the drag. The held touches then stay for two frames,
  // and the second must not turn the wheel further, as the finger is where it was.
  engine.input().SetTouches(down);
  engine.Frame();
  engine.input().SetTouches(held);
  engine.RunFrames(2);
  // Steering allows a small error because the wheel's share comes from an angle; the pedals are
  // exactly 0 or 1.
  EXPECT_NEAR(controller->steerInput, c.steer, 1e-4f);
  EXPECT_EQ(controller->gasInput, c.gas);
  EXPECT_EQ(controller->brakeInput, c.brake);
  EXPECT_EQ(controller->handbrakeInput, c.handbrake);
}

// Sources are added and then limited to the range -1 to 1: the Left key with the wheel gives -1 +
// 0.5 = -0.5, and the Right key with the wheel gives 1.5, cut to 1. With touch only, the Left key
// drops out and the wheel's 0.5 is left.
INSTANTIATE_TEST_SUITE_P(
    Sources, InputSources,
    ::testing::Values(
        SourceCase{"nothing", nullptr, false, nullptr, false, 0, 0, 0, 0},
        SourceCase{"keys alone", "Right", false, nullptr, false, 1, 0, 0, 0},
        SourceCase{"wheel alone", nullptr, true, nullptr, false, 0.5f, 0, 0, 0},
        SourceCase{"wheel against the key", "Left", true, nullptr, false, -0.5f, 0, 0, 0},
        SourceCase{"wheel and key together", "Right", true, nullptr, false, 1, 0, 0, 0},
        SourceCase{"gas pedal", nullptr, false, "Gas", false, 0, 1, 0, 0},
        SourceCase{"brake pedal", nullptr, false, "Brake", false, 0, 0, 1, 0},
        SourceCase{"handbrake", nullptr, true, "Handbrake", false, 0.5f, 0, 0, 1},
        SourceCase{"left button", nullptr, false, "SteerLeft", false, -1, 0, 0, 0},
        SourceCase{"right button and wheel", nullptr, true, "SteerRight", false, 1, 0, 0, 0},
        SourceCase{"up key and gas pedal", "Up", false, "Gas", false, 0, 1, 0, 0},
        SourceCase{"touch only: keys unread", "Up", false, nullptr, true, 0, 0, 0, 0},
        SourceCase{"touch only: the wheel", "Left", true, "Brake", true, 0.5f, 0, 1, 0}));

// One steering mix under a given sensitivity, with the steering the car should end up with.
struct GainCase {
  const char* what;
  float sensitivity;    // the car's steerSensitivity
  bool wheelHalfRight;  // the wheel turned a quarter clockwise
  const char* button;   // the steering button held, or nullptr
  const char* key;      // held on the keyboard, or nullptr
  float steer;
};

class SteeringGain : public TouchDrivingTest, public ::testing::WithParamInterface<GainCase> {};

// The player's sensitivity scales the wheel and the steering buttons, and never the keys.
TEST_P(SteeringGain, TheSensitivityScalesTheScreensSteeringOnly) {
  const GainCase& c = GetParam();
  controller->steerSensitivity = c.sensitivity;
  engine.Frame();
  if (c.key) engine.input().SetKey(c.key, true);
  std::vector<Touch> down, held;
  if (c.wheelHalfRight) {
    down.push_back(Finger(1, {280, 500}, Phase::Began));
    held.push_back(Finger(1, {200, 580}, Phase::Moved));
  }
  if (c.button) {
    Vector2 at = Centre(engine.Find(c.button)->GetComponent<TouchButton>()->screenRect());
    down.push_back(Finger(2, at, Phase::Began));
    held.push_back(Finger(2, at, Phase::Stationary));
  }
  engine.input().SetTouches(down);
  engine.Frame();
  engine.input().SetTouches(held);
  engine.RunFrames(2);
  EXPECT_NEAR(controller->steerInput, c.steer, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Gains, SteeringGain,
    ::testing::Values(GainCase{"wheel, lowest", 0.5f, true, nullptr, nullptr, 0.25f},
                      GainCase{"wheel, highest", 2.0f, true, nullptr, nullptr, 1.0f},
                      GainCase{"button, lowest", 0.5f, false, "SteerLeft", nullptr, -0.5f},
                      GainCase{"button, highest", 2.0f, false, "SteerRight", nullptr, 1.0f},
                      GainCase{"key, lowest", 0.5f, false, nullptr, "Left", -1.0f},
                      GainCase{"key and wheel, lowest", 0.5f, true, nullptr, "Left", -0.75f}));

TEST_F(TouchDrivingTest, AComputerCarAndAHiddenControlReadNothingFromTheScreen) {
  engine.input().SetTouches({Finger(1, Centre(gas->screenRect()), Phase::Began)});
  engine.Frame();
  // Shows that the finger did land on the pedal; without this the zero expected below would prove
  // nothing.
  ASSERT_TRUE(gas->pressed);
  // The finger stays down while the pedal is hidden, so the zero comes from the hiding and not
  // from a release.
  gas->gameObject()->SetActive(false);
  engine.Frame();
  EXPECT_EQ(controller->gasInput, 0.0f);
  gas->gameObject()->SetActive(true);
  controller->isAI = true;
  controller->playerInput = false;
  // Neither 0 nor 1, so any write from the pedal or from an idle screen would show.
  controller->gasInput = 0.25f;  // what a computer driver wrote
  // A new finger id makes this a fresh press. The button takes it, yet the car's gas stays as it
  // was.
  engine.input().SetTouches({Finger(2, Centre(gas->screenRect()), Phase::Began)});
  engine.Frame();
  EXPECT_TRUE(gas->pressed);
  EXPECT_EQ(controller->gasInput, 0.25f);
}

// ---- on a track: a driven race step

class TouchRaceTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  // Reads the game's own assets, not fixtures. Declared before the engine so that it outlives it.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// Degrees clockwise seen from above: 0 along +z, 90 along +x. The result jumps from 180 to -180,
// so differences have to be wrapped.
float Heading(const GameObject& car) {
  Vector3 f = car.transform().forward();
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}

// With the gas pedal held by one finger and the wheel turned a quarter right by another, the
// player's car drives off turning right; let go, the wheel springs back and the car runs
// straight on.
TEST_F(TouchRaceTest, TheWheelOnTheScreenSteersThePlayersCar) {
  // Both settings are saved before the load, so that the scene comes up with the wheel and without
  // the help screen.
  Prefs::SetString(ProgressKeys::InstructionShown, "Done");       // a later race: no help screen
  Prefs::SetString(ProgressKeys::Controls, ProgressKeys::Wheel);  // the scheme with the wheel
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  GameObject* player = engine.FindWithTag("Player");
  auto* car = player->GetComponent<RaceCarController>();
  auto* wheel = engine.FindPath("Canvas/Controls/Wheel")->GetComponent<TouchSteeringWheel>();
  auto* gas = engine.FindPath("Canvas/Controls/Pedals/Gas")->GetComponent<TouchButton>();
  // Here the scene has done the wiring; the car must hold the very controls the fingers will
  // touch.
  ASSERT_EQ(car->steeringWheel, wheel);
  ASSERT_EQ(car->gasPedal, gas);
  // Through the intro flight and the countdown to the go step. The car holds control until
  // the start takes it on the first frame, so that frame runs before the wait.
  engine.Frame();
  ASSERT_FALSE(car->canControl) << "the start holds the car until the go step";
  // The limit of 1200 frames, 20 s at 60 a second, ends the wait if control never comes, and the
  // assertion after it then fails.
  for (int frame = 0; frame < 1200 && !car->canControl; ++frame) engine.Frame();
  ASSERT_TRUE(car->canControl);

  Rect w = wheel->screenRect();
  Vector2 hub = Centre(w), onGas = Centre(gas->screenRect());
  // The grip is at 0.4 of the width from the hub, inside the edge at 0.5.
  float r = w.width * 0.4f;
  engine.input().SetTouches(
      {Finger(1, onGas, Phase::Began), Finger(2, hub + Vector2(r, 0), Phase::Began)});
  engine.Frame();
  // Taken before the finger turns the wheel, as the base for the turn measured below.
  float start = Heading(*player);
  engine.input().SetTouches(
      {Finger(1, onGas, Phase::Stationary), Finger(2, hub + Vector2(0, r), Phase::Moved)});
  engine.Frame();
  EXPECT_NEAR(wheel->value, 0.5f, 1e-3f);
  engine.input().SetTouches(
      {Finger(1, onGas, Phase::Stationary), Finger(2, hub + Vector2(0, r), Phase::Stationary)});
  // From the grid a right turn meets the barrier after some 1.8 s: look before it does.
  engine.RunFor(1.5);
  EXPECT_NEAR(car->steerInput, 0.5f, 1e-3f);
  EXPECT_EQ(car->gasInput, 1.0f);
  EXPECT_GT(car->speed(), 20.0f);
  // Wraps the difference into -180 to 180: from 170 to -170 is -340 as it stands, and 20 once
  // wrapped.
  float turned = std::remainder(Heading(*player) - start, 360.0f);
  EXPECT_GT(turned, 15.0f) << "a right turn makes the heading grow";

  // The steering finger is lifted in a frame of its own and then drops out of the list, while the
  // other one holds the gas throughout.
  engine.input().SetTouches(
      {Finger(1, onGas, Phase::Stationary), Finger(2, hub + Vector2(0, r), Phase::Ended)});
  engine.Frame();
  engine.input().SetTouches({Finger(1, onGas, Phase::Stationary)});
  engine.RunFor(0.5);
  // Exactly zero, not close to it: the wheel has to come to rest at its centre within the half
  // second.
  EXPECT_EQ(wheel->value, 0.0f);
  EXPECT_EQ(car->steerInput, 0.0f);
  EXPECT_EQ(car->gasInput, 1.0f);
}

}  // namespace
}  // namespace cw
