/*
 * Drives the program in a real window through the main menu and its prompts, then judges the saved
 * pictures by colour. One script takes every screenshot in a single run, and a table then names
 * areas of the 1280 x 800 layout with the colour expected there. Each area is mapped to the tested
 * screen size before its share of matching pixels is measured. The same test runs for three screen
 * shapes, each keeping its pictures in its own folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::TempFolder;

using cw::test_support::HaveDisplay;

struct Size {
  int width, height;
};

// Where a widget of the 1280 x 800 layout lands on a screen, as the engine lays it out.
struct Box {
  int x0, y0, x1, y1;
};
// Scales by the tighter of the two ratios and keeps each widget's distance from its anchor, where
// ax and ay run from 0 (left, top) to 1 (right, bottom). On 2400 x 1080 the scale is min(1.875,
// 1.35) = 1.35, so Exit at 990,712 with anchor 0.5,1 starts at 1200 + 350 * 1.35 = 1672 and 1080 -
// 88 * 1.35 = 961, fractions dropped.
Box OnScreen(Size screen, float x, float y, float w, float h, float ax, float ay) {
  const float s = std::min(screen.width / 1280.0f, screen.height / 800.0f);
  const float left = ax * screen.width + (x - ax * 1280.0f) * s;
  const float top = ay * screen.height + (y - ay * 800.0f) * s;
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w * s),
          static_cast<int>(top + h * s)};
}

using Test = std::function<bool(cw::Color)>;
// The green band keeps out both white lettering (green too high) and the brick of the Exit button
// (green below 0.3), so no pixel counts as two of these colours.
bool Copper(cw::Color c) {
  return c.r > 0.7f && c.g > 0.35f && c.g < 0.65f && c.b < 0.4f;
}
bool Light(cw::Color c) {
  return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
}
// The ceiling on red separates this from light lettering and copper, which both need red above
// 0.7.
bool Green(cw::Color c) {
  return c.g > 0.7f && c.r < 0.7f && c.b < 0.6f;
}
bool Brick(cw::Color c) {
  return c.r > 0.45f && c.g < 0.3f && c.b < 0.3f;
}

double Share(const fs::path& png, Box b, const Test& test) {
  return cw::test_support::ShareOf(png, b.x0, b.y0, b.x1, b.y1, test);
}

// The order matters: the first load happens before a name is stored, so it shows the name entry,
// and the second finds the name and shows the update notice. Frames are stepped before each
// picture so that the last change is drawn.
std::vector<std::string> ShotScript(const fs::path& folder) {
  auto shot = [&](const char* name) {
    return R"({"cmd":"screenshot","file":")" + (folder / name).string() + R"("})";
  };
  auto click = [](const char* path) {
    return R"({"cmd":"click","path":")" + std::string(path) + R"("})";
  };
  return {R"({"cmd":"load","scene":"NewMenu"})",
          R"({"cmd":"step","frames":2})",
          shot("name.png"),
          R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Nova 9"})",
          R"({"cmd":"load","scene":"NewMenu"})",
          R"({"cmd":"step","frames":2})",
          shot("notice.png"),
          click("Canvas/WeekendUpdate/OK"),
          R"({"cmd":"step","frames":2})",
          shot("menu.png"),
          click("Canvas/Entries/FreeCoins"),
          click("Canvas/VideoPopUp/Watch"),
          R"({"cmd":"ads","event":"reward"})",
          R"({"cmd":"step","frames":3})",
          shot("reward.png"),
          click("Canvas/Entries/HubTop/MenuButton"),  // the first tap only allows it
          click("Canvas/Entries/HubTop/MenuButton"),
          R"({"cmd":"step","frames":2})",
          shot("side.png"),
          click("Canvas/SideClose"),
          click("Canvas/Entries/ExitButton"),
          R"({"cmd":"step","frames":2})",
          shot("exit.png"),
          click("Canvas/ExitPrompt/No"),
          click("Canvas/Entries/BottomBar/TabMore"),
          click("Canvas/Entries/Links/Help"),
          R"({"cmd":"step","frames":2})",
          shot("help.png")};
}

class MenuHubWindow : public ::testing::TestWithParam<Size> {};

// The menu, its side menu and each prompt at a screen size: every control named here stands
// whole on the screen in its own colour, its caption on it. The pictures stay in the build
// folder (menu-hub-<w>x<h>/) to be looked at.
TEST_P(MenuHubWindow, TheMenuSideMenuAndPromptsStandWholeOnTheScreen) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  const Size size = GetParam();
  TempFolder data{"cw-menu-window"};
  const fs::path shots = fs::current_path() / ("menu-hub-" + std::to_string(size.width) + "x" +
                                               std::to_string(size.height));
  fs::create_directories(shots);
  // No --headless here, since the pictures need a window; the size flags must match the size given
  // to OnScreen.
  auto run = Drive(ShotScript(shots), data.path(),
                   "--seed 3 --width " + std::to_string(size.width) + " --height " +
                       std::to_string(size.height));
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& answer : run.answers)
    EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << answer;

  // The position is in layout units, not screen pixels; least is the smallest accepted share, from
  // 0 to 1.
  struct Check {
    const char* shot;
    float x, y, w, h, ax, ay;
    bool (*test)(cw::Color);
    double least;
  };
  // Filled buttons ask for half their area, leaving room for the caption, while text asks for only
  // a few hundredths because letters cover little of their box.
  const Check checks[] = {
      {"name.png", 520, 630, 240, 80, 0.5f, 0.5f, Copper, 0.5},    // the name entry's OK
      {"name.png", 390, 526, 500, 64, 0.5f, 0.5f, Light, 0.5},     // its field
      {"notice.png", 880, 700, 196, 72, 0.5f, 1.0f, Copper, 0.5},  // the notice's OK
      {"notice.png", 204, 700, 640, 72, 0.5f, 1.0f, Light, 0.02},  // its text
      {"menu.png", 240, 330, 800, 90, 0.5f, 0.5f, Copper, 0.05},   // the title
      {"menu.png", 990, 712, 200, 68, 0.5f, 1.0f, Brick, 0.5},     // Exit
      {"menu.png", 90, 712, 220, 68, 0.5f, 1.0f, Copper, 0.5},     // the open tab
      {"menu.png", 440, 140, 400, 60, 0.5f, 0.0f, Light, 0.02},    // the driver's name
      {"menu.png", 1008, 600, 224, 70, 0.5f, 0.5f, Light, -1.0},   // the last entry, whole
      {"reward.png", 860, 136, 404, 44, 1.0f, 0.0f, Green, 0.02},  // "+20 coins ..."
      {"reward.png", 440, 140, 400, 60, 0.5f, 0.0f, Light, 0.02},  // the driver's name, still
      {"side.png", 40, 260, 380, 76, 0.0f, 0.5f, Copper, 0.5},     // "Our website"
      {"side.png", 40, 150, 380, 64, 0.0f, 0.5f, Light, 0.01},     // "Close"
      {"exit.png", 380, 330, 250, 80, 0.5f, 0.5f, Copper, 0.5},    // "Yes"
      {"exit.png", 360, 196, 560, 60, 0.5f, 0.5f, Copper, 0.05},   // the heading
      {"help.png", 515, 330, 250, 80, 0.5f, 0.5f, Copper, 0.5},    // "OK"
      {"help.png", 360, 186, 560, 120, 0.5f, 0.5f, Light, 0.02},   // the three lines
  };
  // A failed row doesn't stop the rest, and its message gives layout coordinates, to be looked up
  // in the table.
  for (const Check& c : checks) {
    const double share =
        Share(shots / c.shot, OnScreen(size, c.x, c.y, c.w, c.h, c.ax, c.ay), c.test);
    EXPECT_GE(share, c.least) << c.shot << " at " << c.x << "," << c.y;
  }
}

// The layout's own size (scale 1), a wide screen limited by its height (1.35) and a tall one
// limited by its width (about 0.84); the last two leave spare room that shows whether the anchors
// hold.
INSTANTIATE_TEST_SUITE_P(Screens, MenuHubWindow,
                         ::testing::Values(Size{1280, 800}, Size{2400, 1080}, Size{1080, 2400}));

}  // namespace
