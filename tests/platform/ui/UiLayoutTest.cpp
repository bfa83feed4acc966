#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"

namespace cw {
namespace {

struct LayoutCase {
  Anchor anchor;
  int width, height;
  Rect expected;
};

// One reference rectangle, {100, 50, 200, 80}, hung from each anchor on screens that are
// wider, narrower and exactly the reference; the expected rectangles were worked out by hand.
const LayoutCase kCases[] = {
    // The reference screen: every anchor gives the reference rectangle itself.
    {Anchor::TopLeft, 1280, 800, {100, 50, 200, 80}},
    {Anchor::Top, 1280, 800, {100, 50, 200, 80}},
    {Anchor::TopRight, 1280, 800, {100, 50, 200, 80}},
    {Anchor::Left, 1280, 800, {100, 50, 200, 80}},
    {Anchor::Center, 1280, 800, {100, 50, 200, 80}},
    {Anchor::Right, 1280, 800, {100, 50, 200, 80}},
    {Anchor::BottomLeft, 1280, 800, {100, 50, 200, 80}},
    {Anchor::Bottom, 1280, 800, {100, 50, 200, 80}},
    {Anchor::BottomRight, 1280, 800, {100, 50, 200, 80}},
    // 1920 x 1080: height limits, scale 1.35; the spare width shifts by the anchor's column.
    {Anchor::TopLeft, 1920, 1080, {135, 67.5f, 270, 108}},
    {Anchor::Top, 1920, 1080, {231, 67.5f, 270, 108}},
    {Anchor::TopRight, 1920, 1080, {327, 67.5f, 270, 108}},
    {Anchor::Left, 1920, 1080, {135, 67.5f, 270, 108}},
    {Anchor::Center, 1920, 1080, {231, 67.5f, 270, 108}},
    {Anchor::Right, 1920, 1080, {327, 67.5f, 270, 108}},
    {Anchor::BottomLeft, 1920, 1080, {135, 67.5f, 270, 108}},
    {Anchor::Bottom, 1920, 1080, {231, 67.5f, 270, 108}},
    {Anchor::BottomRight, 1920, 1080, {327, 67.5f, 270, 108}},
    // 640 x 800: width limits, scale 0.5; the spare height shifts by the anchor's row.
    {Anchor::TopLeft, 640, 800, {50, 25, 100, 40}},
    {Anchor::Top, 640, 800, {50, 25, 100, 40}},
    {Anchor::TopRight, 640, 800, {50, 25, 100, 40}},
    {Anchor::Left, 640, 800, {50, 225, 100, 40}},
    {Anchor::Center, 640, 800, {50, 225, 100, 40}},
    {Anchor::Right, 640, 800, {50, 225, 100, 40}},
    {Anchor::BottomLeft, 640, 800, {50, 425, 100, 40}},
    {Anchor::Bottom, 640, 800, {50, 425, 100, 40}},
    {Anchor::BottomRight, 640, 800, {50, 425, 100, 40}},
    // A minimised window: everything collapses onto its anchor instead of turning inside out.
    {Anchor::BottomRight, 0, 0, {0, 0, 0, 0}},
};

void ExpectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST(UiLayoutTest, ReferenceRectanglesMapOntoEachScreenByAnchor) {
  const Rect reference{100, 50, 200, 80};
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(EnumNames<Anchor>::Get()[static_cast<int>(c.anchor)] + " at " +
                 std::to_string(c.width) + "x" + std::to_string(c.height));
    ExpectNear(UiLayout::ScreenRect(reference, c.anchor, c.width, c.height), c.expected);
  }
}

TEST(UiLayoutTest, AWidgetFollowsTheScreenSizeOfItsEngine) {
  RegisterEngineComponents();
  Engine engine;
  auto* label = engine.CreateObject("Title")->AddComponent<Label>();
  label->rect = {1180, 700, 100, 100};
  label->anchor = Anchor::BottomRight;
  engine.SetScreenSize(1920, 1080);
  ExpectNear(label->screenRect(), {1785, 945, 135, 135});
  // Outside any engine the widget sits on the reference screen.
  Label loose;
  loose.rect = {10, 20, 30, 40};
  loose.anchor = Anchor::Center;
  ExpectNear(loose.screenRect(), {10, 20, 30, 40});
}

}  // namespace
}  // namespace cw
