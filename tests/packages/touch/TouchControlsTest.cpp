#include <gtest/gtest.h>

#include <vector>

#include "packages/touch/TouchAxis.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchPackage.h"
#include "packages/touch/TouchSteeringWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiDrawing.h"

namespace cw {
namespace {

using Phase = Touch::Phase;

// The wheel's rectangle on the 1280 x 800 screen: centre (200, 500), radius 100.
constexpr Rect kWheelRect = {100, 400, 200, 200};
constexpr Rect kGasRect = {1000, 500, 120, 200};

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTouchPackage(); }

  TouchSteeringWheel* Wheel() {
    auto* wheel = engine.CreateObject("Wheel")->AddComponent<TouchSteeringWheel>();
    wheel->rect = kWheelRect;
    return wheel;
  }
  TouchButton* Pedal(const char* name = "Gas", Rect rect = kGasRect) {
    auto* pedal = engine.CreateObject(name)->AddComponent<TouchButton>();
    pedal->rect = rect;
    return pedal;
  }

  // One finger as the touch screen reports it, placed in screen pixels from the top left.
  static Touch Finger(int id, Vector2 topLeft, Phase phase) {
    Touch t;
    t.fingerId = id;
    t.position = {topLeft.x, 800.0f - topLeft.y};
    t.phase = phase;
    return t;
  }
  // The fingers down this frame, then the frame.
  void Fingers(std::vector<Touch> touches) {
    engine.input().SetTouches(std::move(touches));
    engine.Frame();
  }
  // One finger down at the first point, moved through the rest a frame each (still down).
  void Drag(int id, const std::vector<Vector2>& path) {
    Fingers({Finger(id, path.front(), Phase::Began)});
    for (std::size_t i = 1; i < path.size(); ++i) Fingers({Finger(id, path[i], Phase::Moved)});
  }
  void Lift(int id, Vector2 at) {
    Fingers({Finger(id, at, Phase::Ended)});
    Fingers({});
  }

  Engine engine;
};

// Points round the wheel's hub at 80 px, by clock direction on the screen.
constexpr Vector2 kRight = {280, 500}, kDown = {200, 580}, kLeft = {120, 500}, kUp = {200, 420};

// ---- the steering wheel

struct DragCase {
  const char* what;
  std::vector<Vector2> path;
  float value;
};

class WheelDrag : public TouchControlsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WheelDrag, TheWheelTurnsAsFarAsTheFingerGoesRoundTheHub) {
  const DragCase& c = GetParam();
  TouchSteeringWheel* wheel = Wheel();
  if (c.path.empty()) {
    engine.Frame();
  } else {
    Drag(1, c.path);
  }
  EXPECT_NEAR(wheel->value, c.value, 1e-4f);
  EXPECT_NEAR(wheel->angle, c.value * wheel->maxAngle, 1e-2f);
  EXPECT_EQ(wheel->held(), !c.path.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, WheelDrag,
    ::testing::Values(
        DragCase{"untouched", {}, 0.0f}, DragCase{"held still", {kRight, kRight}, 0.0f},
        DragCase{"a quarter clockwise is half right", {kRight, kDown}, 0.5f},
        DragCase{"a quarter anticlockwise is half left", {kRight, kUp}, -0.5f},
        DragCase{"half a turn clockwise is full lock right", {kRight, kDown, kLeft}, 1.0f},
        DragCase{"past the lock stays at it", {kRight, kDown, kLeft, kUp, kRight}, 1.0f},
        DragCase{"back from the lock turns back at once", {kRight, kDown, kLeft, kUp, kLeft}, 0.5f},
        DragCase{"half a turn anticlockwise is full lock left", {kLeft, kDown, kRight}, -1.0f},
        // From the left side down to the bottom is anticlockwise on the screen.
        DragCase{"where the finger starts does not matter", {kLeft, kDown}, -0.5f}));

TEST_F(TouchControlsTest, LetGoTheWheelSpringsBackToTheMiddleAtItsReturnSpeed) {
  TouchSteeringWheel* wheel = Wheel();
  Drag(1, {kRight, kDown, kLeft});
  ASSERT_FLOAT_EQ(wheel->value, 1.0f);
  Fingers({Finger(1, kLeft, Phase::Ended)});
  // The frame the finger lifts already springs back: 720 degrees a second at 1/60 s a frame.
  EXPECT_FALSE(wheel->held());
  EXPECT_NEAR(wheel->angle, 180.0f - 12.0f, 1e-3f);
  float last = wheel->angle;
  for (int frame = 0; frame < 13; ++frame) {
    Fingers({});
    EXPECT_LT(wheel->angle, last);
    EXPECT_GE(wheel->angle, 0.0f);
    last = wheel->angle;
  }
  Fingers({});
  EXPECT_EQ(wheel->angle, 0.0f);
  EXPECT_EQ(wheel->value, 0.0f);
  // And from the left alike, never overshooting the middle.
  Drag(2, {kRight, kUp});
  Lift(2, kUp);
  engine.RunFrames(10);
  EXPECT_EQ(wheel->value, 0.0f);
}

TEST_F(TouchControlsTest, OnlyAFingerThatComesDownOnTheDiscTakesTheWheel) {
  TouchSteeringWheel* wheel = Wheel();
  // In the rectangle's corner, off the disc.
  Drag(1, {{105, 405}, kRight, kDown});
  EXPECT_FALSE(wheel->held());
  EXPECT_EQ(wheel->value, 0.0f);
  Lift(1, kDown);
  // Coming down elsewhere and sliding onto the wheel is no grip either.
  Drag(2, {{600, 500}, kRight, kDown});
  EXPECT_FALSE(wheel->held());
  EXPECT_EQ(wheel->value, 0.0f);
}

TEST_F(TouchControlsTest, AFingerOnTheHubTurnsNothingUntilItLeavesIt) {
  TouchSteeringWheel* wheel = Wheel();
  // Down 5 px from the centre, out to the right: no turn from the jump of angle at the hub.
  Drag(1, {{205, 500}, {200, 505}, kRight});
  EXPECT_EQ(wheel->value, 0.0f);
  Fingers({Finger(1, kDown, Phase::Moved)});
  EXPECT_NEAR(wheel->value, 0.5f, 1e-4f);
}

TEST_F(TouchControlsTest, TheWheelIsDrawnTurnedByItsAngle) {
  TouchSteeringWheel* wheel = Wheel();
  Drag(1, {kRight, kDown});  // 90 degrees clockwise
  DrawContext context = DrawContext::For(engine);
  DrawList list;
  UiDrawing::CollectWidgets(engine, context, list);
  std::vector<Matrix4> matrices;
  for (const DrawItem& item : list.items())
    if (item.kind == DrawItem::Kind::Matrix) matrices.push_back(list.matrix(item.matrix));
  ASSERT_EQ(matrices.size(), 2u);
  // The top of the rim turns to the right of the hub on the screen; then the matrix is put back
  // for whatever is drawn next.
  Vector4 top = matrices[0] * Vector4(200, 400, 0, 1);
  EXPECT_NEAR(top.x, 300.0f, 1e-3f);
  EXPECT_NEAR(top.y, 500.0f, 1e-3f);
  EXPECT_EQ(matrices[1], Matrix4(1.0f));
  EXPECT_GT(wheel->value, 0.0f);
}

// ---- held buttons

TEST_F(TouchControlsTest, APedalIsPressedWhileItsFingerIsOnIt) {
  TouchButton* gas = Pedal();
  Vector2 on = {1060, 600}, off = {900, 600};
  struct Step {
    const char* what;
    Touch touch;
    bool pressed, down, up;
  };
  const Step steps[] = {
      {"comes down on it", Finger(1, on, Phase::Began), true, true, false},
      {"stays", Finger(1, on, Phase::Stationary), true, false, false},
      {"slides off", Finger(1, off, Phase::Moved), false, false, true},
      {"slides back", Finger(1, on, Phase::Moved), true, true, false},
      {"lifts", Finger(1, on, Phase::Ended), false, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Fingers({s.touch});
    EXPECT_EQ(gas->pressed, s.pressed);
    EXPECT_EQ(gas->value(), s.pressed ? 1.0f : 0.0f);
    EXPECT_EQ(gas->pressedThisFrame(), s.down);
    EXPECT_EQ(gas->releasedThisFrame(), s.up);
  }
  Fingers({});
  EXPECT_FALSE(gas->pressed);
  // A finger that came down beside it and slides on presses nothing.
  Fingers({Finger(2, off, Phase::Began)});
  Fingers({Finger(2, on, Phase::Moved)});
  EXPECT_FALSE(gas->pressed);
}

TEST_F(TouchControlsTest, ThePointerStandsInForAFingerWithoutATouchScreen) {
  TouchButton* gas = Pedal();
  engine.input().SetPointer({1060, 600}, true);
  engine.Frame();
  EXPECT_TRUE(gas->pressed);
  engine.Frame();
  EXPECT_TRUE(gas->pressed);
  engine.input().SetPointer({1060, 600}, false);
  engine.Frame();
  EXPECT_FALSE(gas->pressed);
}

TEST_F(TouchControlsTest, ASwitchedOffControlLetsGoAndWaitsForANewFinger) {
  TouchButton* gas = Pedal();
  Fingers({Finger(1, {1060, 600}, Phase::Began)});
  ASSERT_TRUE(gas->pressed);
  gas->gameObject()->SetActive(false);
  EXPECT_FALSE(gas->held());
  EXPECT_FALSE(gas->pressed);
  gas->gameObject()->SetActive(true);
  Fingers({Finger(1, {1060, 600}, Phase::Stationary)});
  EXPECT_FALSE(gas->pressed);
}

// ---- several fingers at once

TEST_F(TouchControlsTest, TwoFingersWorkTwoControlsAtOnce) {
  TouchSteeringWheel* wheel = Wheel();
  TouchButton* gas = Pedal();
  TouchButton* brake = Pedal("Brake", {860, 560, 100, 140});
  Vector2 onGas = {1060, 600};
  Fingers({Finger(1, onGas, Phase::Began)});
  Fingers({Finger(1, onGas, Phase::Stationary), Finger(2, kRight, Phase::Began)});
  Fingers({Finger(1, onGas, Phase::Stationary), Finger(2, kDown, Phase::Moved)});
  EXPECT_TRUE(gas->pressed);
  EXPECT_EQ(gas->heldBy(), 1);
  EXPECT_EQ(wheel->heldBy(), 2);
  EXPECT_NEAR(wheel->value, 0.5f, 1e-4f);
  EXPECT_FALSE(brake->pressed);

  // The wheel's finger lifts; the pedal's stays down and a third finger brakes beside it.
  Fingers({Finger(1, onGas, Phase::Stationary), Finger(2, kDown, Phase::Ended),
           Finger(3, {900, 600}, Phase::Began)});
  EXPECT_TRUE(gas->pressed);
  EXPECT_TRUE(brake->pressed);
  EXPECT_FALSE(wheel->held());
  EXPECT_LT(wheel->value, 0.5f);
  // Lifting one pedal's finger leaves the other pedal alone.
  Fingers({Finger(1, onGas, Phase::Ended), Finger(3, {900, 600}, Phase::Stationary)});
  EXPECT_FALSE(gas->pressed);
  EXPECT_TRUE(brake->pressed);
}

// ---- axes

TEST_F(TouchControlsTest, AnAxisReadsTheFingerAlongItFromTheMiddle) {
  auto* axis = engine.CreateObject("Axis")->AddComponent<TouchAxis>();
  // Across, the knob's centre travels from x 420 to 820; up, from y 720 to 320.
  struct Case {
    const char* what;
    bool horizontal;
    Rect rect;
    Vector2 at;
    float value;
  };
  const Case cases[] = {
      {"middle", true, {400, 700, 440, 40}, {620, 720}, 0.0f},
      {"the knob at the left end", true, {400, 700, 440, 40}, {420, 720}, -1.0f},
      {"half right", true, {400, 700, 440, 40}, {720, 710}, 0.5f},
      {"past the end", true, {400, 700, 440, 40}, {839, 720}, 1.0f},
      {"up is positive", false, {600, 300, 40, 440}, {620, 420}, 0.5f},
  };
  int finger = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    axis->horizontal = c.horizontal;
    axis->rect = c.rect;
    ++finger;
    Fingers({Finger(finger, c.at, Phase::Began)});
    EXPECT_NEAR(axis->value, c.value, 1e-4f);
    Lift(finger, c.at);
    EXPECT_EQ(axis->value, 0.0f) << "springs back";
  }
  axis->springBack = false;
  Fingers({Finger(9, {620, 420}, Phase::Began)});
  Lift(9, {620, 420});
  EXPECT_NEAR(axis->value, 0.5f, 1e-4f) << "stays where it was left";
}

}  // namespace
}  // namespace cw
