/*
 * Posts made-up window events, lets the pump translate them for an engine, and reads the resulting
 * keys, pointer, touches and axes from its Input. One Feed is one engine frame, so tests step
 * through time by calling it repeatedly, with an empty list when only time should pass. SDL's
 * queue belongs to the whole process, which is why each test drains it before posting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/window/EventPump.h"

namespace cw {
namespace {

using T = WindowEvent::Type;

WindowEvent Key(T type, const char* name) {
  WindowEvent e;
  e.type = type;
  e.name = name;
  return e;
}

// Mouse events give window coordinates, while finger events give fractions of the screen from 0 to
// 1.
WindowEvent At(T type, float x, float y, int finger = 0) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.finger = finger;
  return e;
}

WindowEvent Pad(T type, const char* name, float value = 0) {
  WindowEvent e;
  e.type = type;
  e.name = name;
  e.value = value;
  return e;
}

// Events go through SDL's own queue and the pump, then one engine frame applies them.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pump_.Pump(engine_);  // whatever an earlier test left on the queue
  }

  void Feed(const std::vector<WindowEvent>& events) {
    // A failed assertion here leaves only this helper; the test that called it carries on.
    for (const WindowEvent& e : events) ASSERT_TRUE(EventPump::Post(e));
    pump_.Pump(engine_);
    engine_.Frame();
  }

  Input& input() { return engine_.input(); }

  Engine engine_;
  EventPump pump_;
};

TEST_F(EventPumpTest, KeysGoByTheirSdlNamesAndRepeatsAreNotPresses) {
  Feed({Key(T::KeyDown, "Escape")});
  EXPECT_TRUE(input().GetKeyDown("Escape"));
  Feed({Key(T::KeyRepeat, "Escape")});
  EXPECT_FALSE(input().GetKeyDown("Escape")) << "a repeat read as a new press";
  EXPECT_TRUE(input().GetKey("Escape"));
  Feed({Key(T::KeyUp, "Escape")});
  EXPECT_TRUE(input().GetKeyUp("Escape"));
  EXPECT_FALSE(input().GetKey("Escape"));
}

TEST_F(EventPumpTest, ThePhoneBackButtonIsEscape) {
  Feed({Key(T::KeyDown, "AC Back")});
  EXPECT_TRUE(input().GetKeyDown("Escape"));
  EXPECT_TRUE(input().GetKeyDown("AC Back"));
  Feed({Key(T::KeyUp, "AC Back")});
  EXPECT_FALSE(input().GetKey("Escape"));
}

TEST_F(EventPumpTest, ThePointerIsInDrawablePixelsOnADenseScreen) {
  pump_.SetPixelScale(2, 2);
  Feed({At(T::MouseMove, 5, 5), At(T::MouseDown, 10, 20)});
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  // The press at (10, 20) is scaled by 2 on both axes; the earlier move in the same batch is
  // superseded.
  EXPECT_EQ(input().pointerPosition(), Vector2(20, 40));
  Feed({At(T::MouseMove, 30, 40)});
  EXPECT_TRUE(input().GetMouseButton(0)) << "a drag let go of the button";
  EXPECT_EQ(input().pointerPosition(), Vector2(60, 80));
  Feed({At(T::MouseUp, 30, 40)});
  EXPECT_TRUE(input().GetMouseButtonUp(0));
}

// A tap shorter than a frame still begins in one frame and ends in the next; touches count
// from the bottom left of the screen.
TEST_F(EventPumpTest, AQuickTapBeginsThenEnds) {
  Feed({At(T::FingerDown, 0.25f, 0.25f, 3), At(T::FingerUp, 0.25f, 0.25f, 3)});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, Touch::Phase::Began);
  EXPECT_EQ(input().GetTouch(0).fingerId, 3);
  // On a 1280 x 800 screen, x is 0.25 * 1280 = 320. The finger is 200 pixels from the top, which
  // is 600 from the bottom.
  EXPECT_EQ(input().GetTouch(0).position, Vector2(320, 600));
  // The release was already queued with the press, but its phase shows only in this frame; one
  // more frame removes the touch.
  Feed({});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, Touch::Phase::Ended);
  Feed({});
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(EventPumpTest, AHeldFingerStandsStillUntilItMoves) {
  Feed({At(T::FingerDown, 0.5f, 0.5f, 1), At(T::FingerDown, 0.1f, 0.1f, 2)});
  EXPECT_EQ(input().touchCount(), 2);
  Feed({At(T::FingerMove, 0.6f, 0.5f, 1)});
  ASSERT_EQ(input().touchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    Touch t = input().GetTouch(i);
    // Touches are told apart by finger id, so their order does not matter. A move of 0.1 across
    // 1280 pixels is 128.
    if (t.fingerId == 1) {
      EXPECT_EQ(t.phase, Touch::Phase::Moved);
      EXPECT_NEAR(t.deltaPosition.x, 128.0f, 0.01f);
    } else {
      EXPECT_EQ(t.phase, Touch::Phase::Stationary);
    }
  }
}

// The left stick and the triggers drive the game's axes; at rest they hand the axes back to
// the keyboard.
TEST_F(EventPumpTest, ControllerAxesWithADeadZone) {
  struct Case {
    const char* name;
    std::vector<WindowEvent> events;
    float horizontal, vertical;
  };
  // The rows build on each other: Right stays held and each axis keeps its last value. A stick at
  // -0.8 overrides the key, while 0.1 falls in the dead zone and gives the axis back to it. SDL
  // reports a stick pushed away as negative, so it is flipped to +1. In the last row the throttle
  // is still at 0.5, and 0.5 - 1.0 gives -0.5.
  const Case cases[] = {
      {"stick left", {Pad(T::ControllerAxis, "leftx", -0.8f)}, -0.8f, 0},
      {"resting thumb", {Pad(T::ControllerAxis, "leftx", 0.1f)}, 1.0f, 0},  // keyboard's Right
      {"stick pushed away", {Pad(T::ControllerAxis, "lefty", -1.0f)}, 1.0f, 1.0f},
      {"stick back, throttle",
       {Pad(T::ControllerAxis, "lefty", 0), Pad(T::ControllerAxis, "righttrigger", 0.5f)},
       1.0f,
       0.5f},
      {"brake over throttle", {Pad(T::ControllerAxis, "lefttrigger", 1.0f)}, 1.0f, -0.5f},
  };
  Feed({Key(T::KeyDown, "Right")});
  for (const Case& c : cases) {
    Feed(c.events);
    EXPECT_NEAR(input().GetAxis("Horizontal"), c.horizontal, 0.01f) << c.name;
    EXPECT_NEAR(input().GetAxis("Vertical"), c.vertical, 0.01f) << c.name;
  }
}

TEST_F(EventPumpTest, ControllerButtonsDriveTheMenusLikeKeys) {
  Feed({Pad(T::ControllerButtonDown, "dpup"), Pad(T::ControllerButtonDown, "b"),
        Pad(T::ControllerButtonDown, "a")});
  EXPECT_TRUE(input().GetKeyDown("Up"));
  EXPECT_TRUE(input().GetKeyDown("Escape"));
  EXPECT_TRUE(input().GetKeyDown("Return"));
  // The button is also reported under its own name, beside the key it stands for.
  EXPECT_TRUE(input().GetKeyDown("Controller a"));
}

TEST_F(EventPumpTest, ClosingTheWindowQuits) {
  for (const WindowEvent& e : {WindowEvent{T::Quit}}) ASSERT_TRUE(EventPump::Post(e));
  // Pump is called directly because Feed drops its result; the quit request is visible without
  // running an engine frame.
  EXPECT_FALSE(pump_.Pump(engine_));
  EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(EventPumpTest, NamesSdlDoesNotKnowAreRefused) {
  // Post is called directly because Feed asserts that every post succeeds.
  EXPECT_FALSE(EventPump::Post(Key(T::KeyDown, "NoSuchKey")));
  EXPECT_FALSE(EventPump::Post(Pad(T::ControllerAxis, "sideways")));
  EXPECT_FALSE(EventPump::Post(Pad(T::ControllerButtonDown, "turbo")));
}

}  // namespace
}  // namespace cw
