/*
 * Checks immediate-mode buttons: which of several overlapping ones gets a click, what counts as a
 * click, and what state a component's GUI pass starts from. A probe component draws one button per
 * pass and counts the clicks that Button reports, while the fixture moves the pointer through the
 * engine's input and runs frames.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace cw {
namespace {

// Draws one button at a depth and counts its clicks.
class GuiProbe : public Component {
 public:
  int depth = 0;
  Rect rect{100, 100, 200, 100};
  Vector3 scale{1, 1, 1};
  int clicks = 0;
  // The matrix and depth are set before Button is called, because the button is placed and ordered
  // by the state in force at that moment.
  void OnGUI() override {
    Gui& gui = Gui::Current();
    gui.matrix = Gui::ScaleMatrix(scale);
    gui.depth = depth;
    if (gui.Button(rect, "probe")) ++clicks;
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { TypeRegistry::Add<GuiProbe>("GuiProbe"); }
  GuiProbe* Probe(int depth) {
    GameObject* o = engine.CreateObject("Probe");
    auto* p = static_cast<GuiProbe*>(
        o->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("GuiProbe"))));
    p->depth = depth;
    return p;
  }
  // Press and release fall in separate frames, so the button sees the press in one pass and the
  // release in a later one.
  void Tap(Vector2 press, Vector2 release) {
    engine.input().SetPointer(press, true);
    engine.Frame();
    engine.input().SetPointer(release, false);
    engine.Frame();
  }
  Engine engine;
};

TEST_F(GuiTest, OnlyTheTopmostButtonUnderThePointerTakesTheClick) {
  GuiProbe* back = Probe(5);
  GuiProbe* front = Probe(-5);
  engine.Frame();  // the depths of a pass order the next one
  Tap({150, 150}, {150, 150});
  EXPECT_EQ(front->clicks, 1);
  EXPECT_EQ(back->clicks, 0);
  // Drawn back to front: the deeper button first.
  const auto& pass = engine.gui().lastPass();
  ASSERT_EQ(pass.size(), 2u);
  EXPECT_EQ(pass[0].depth, 5);
  EXPECT_EQ(pass[1].depth, -5);
}

TEST_F(GuiTest, AClickNeedsPressAndReleaseOnTheButtonThroughTheMatrix) {
  struct Case {
    Vector3 scale;
    Vector2 press, release;
    int clicks;
  };
  // The button covers 100..300 x 100..200. At scale 2 that becomes 200..600 x 200..400 on screen,
  // so 250,250 hits it and 150,150, a hit at scale 1, now misses.
  const Case cases[] = {
      {{1, 1, 1}, {150, 150}, {160, 160}, 1},
      {{1, 1, 1}, {50, 50}, {150, 150}, 0},    // pressed outside, released inside
      {{1, 1, 1}, {150, 150}, {400, 400}, 0},  // dragged off before release
      {{2, 2, 1}, {250, 250}, {250, 250}, 1},  // the design rect scaled to the screen
      {{2, 2, 1}, {150, 150}, {150, 150}, 0},
  };
  for (const Case& c : cases) {
    GuiProbe* p = Probe(0);
    p->scale = c.scale;
    engine.Frame();
    Tap(c.press, c.release);
    EXPECT_EQ(p->clicks, c.clicks) << c.press.x << "," << c.release.x << " scale " << c.scale.x;
    // Each case puts its probe in the same place, so an old one left behind could take the next
    // click.
    Destroy(p->gameObject());
    engine.Frame();
  }
}

TEST_F(GuiTest, EachPassStartsFromIdentityWhiteAndDepthZero) {
  GuiProbe* p = Probe(7);
  p->scale = {3, 3, 1};
  // This frame leaves the GUI with depth 7 and a scale of 3, which BeginComponent has to undo.
  engine.Frame();
  Gui& gui = engine.gui();
  gui.BeginComponent(p);
  EXPECT_EQ(gui.depth, 0);
  EXPECT_EQ(gui.color, Color::White());
  EXPECT_EQ(gui.matrix, Matrix4(1.0f));
  gui.EndComponent(p);
}

}  // namespace
}  // namespace cw
