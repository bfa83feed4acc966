/*
 * Feeds hand-made text records and small painted pictures to the two helpers that judge whether
 * text on the screen can be read. One table tries rectangles against the screen and each other,
 * the other tries colours. A case compares only whether the returned list of problems is empty,
 * not what the problems say.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Legibility.h"

namespace {

using cw::Bitmap;
using cw::Color;
using cw::Rect;
using cw::test_support::ContrastProblems;
using cw::test_support::LayoutProblems;
using cw::test_support::ShownText;

ShownText Text(const std::string& text, Rect screen, Color color = Color::White()) {
  ShownText t;
  t.where = "Canvas/" + text;
  t.text = text;
  t.screen = screen;
  t.color = color;
  t.pixelSize = 24;
  t.declaredColour = true;
  return t;
}

TEST(LegibilityCheck, TextPastTheScreenOrDoubledOverItselfIsReported) {
  struct Case {
    const char* what;
    std::vector<ShownText> texts;
    bool reported;
  };
  // On a 1280 x 800 screen the second case ends at x = 1200 + 200 = 1400. The doubled words
  // overlap from y = 740 to 772; the Meadow Ring pair is apart, one ending at y = 54, the other
  // starting at 490.
  const std::vector<Case> cases = {
      {"inside", {Text("Career", {100, 100, 200, 40})}, false},
      {"past the right edge", {Text("Career", {1200, 100, 200, 40})}, true},
      {"above the top", {Text("Career", {100, -30, 200, 40})}, true},
      {"no room", {Text("Career", {100, 100, 0, 40})}, true},
      {"the same words over each other",
       {Text("New this week", {204, 700, 640, 72}), Text("New this week", {240, 740, 800, 40})},
       true},
      {"the same words apart",
       {Text("Meadow Ring", {40, 20, 400, 34}), Text("Meadow Ring", {90, 490, 260, 80})},
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!LayoutProblems(c.texts, 1280, 800).empty(), c.reported) << c.what;
}

// A 60 x 30 picture of one background with a block of "glyph" pixels in the middle.
Bitmap Picture(Color background, Color glyph) {
  Bitmap b(60, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      b.Set(x, y, (x >= 20 && x < 40 && y >= 10 && y < 20) ? glyph : background);
  return b;
}

TEST(LegibilityCheck, TextIsReadAgainstWhatIsRightBehindIt) {
  const Color sky{0.47f, 0.66f, 0.91f, 1.0f}, night{0.06f, 0.07f, 0.1f, 1.0f};
  const Color white = Color::White(), grey{0.55f, 0.55f, 0.55f, 1.0f};
  struct Case {
    const char* what;
    Color background, glyph, declared;
    bool inactive, reported;
  };
  const std::vector<Case> cases = {
      {"white on night", night, white, white, false, false},
      {"white on sky", sky, white, white, false, true},
      {"grey on sky", sky, grey, grey, false, true},
      {"not drawn at all", night, night, white, false, true},
      {"white on sky, on a locked control", sky, white, white, true, false},
  };
  for (const Case& c : cases) {
    // The rectangle covers the whole 60 x 30 picture, so the glyph block lies inside it. Declared
    // and painted colours are separate: "not drawn at all" declares white while every pixel is
    // night.
    ShownText t = Text("Lap", {0, 0, 60, 30}, c.declared);
    t.inactive = c.inactive;
    EXPECT_EQ(!ContrastProblems({t}, Picture(c.background, c.glyph)).empty(), c.reported) << c.what;
  }
}

}  // namespace
