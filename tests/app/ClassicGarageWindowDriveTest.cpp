#include <gtest/gtest.h>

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

// A rectangle of the 1280 x 800 design space.
struct DesignRect {
  float x, y, width, height;
};

// The share of pixels in a design rectangle, stretched to the picture per axis as the classic
// garage stretches it, that pass a test.
double Share(const cw::Bitmap& image, DesignRect r, const std::function<bool(cw::Color)>& pass) {
  const float sx = image.width / 1280.0f, sy = image.height / 800.0f;
  const int x0 = static_cast<int>(r.x * sx), x1 = static_cast<int>((r.x + r.width) * sx);
  const int y0 = static_cast<int>(r.y * sy), y1 = static_cast<int>((r.y + r.height) * sy);
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += pass(image.At(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0.0;
}

bool Light(cw::Color c) {
  return c.r + c.g + c.b > 2.2f;
}
bool Copper(cw::Color c) {
  return c.r > 0.5f && c.r > c.b + 0.25f;
}
bool Gold(cw::Color c) {
  return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f;
}

// The owned first car and the locked second one, shot in a window of the given size; the
// pictures stay in the test's working folder (the build folder) to be looked at.
void ShootAt(int width, int height) {
  TempFolder data{"cw-classic-garage-window"};
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const fs::path owned = fs::current_path() / ("classic-garage-owned-" + size + ".png");
  const fs::path locked = fs::current_path() / ("classic-garage-locked-" + size + ".png");
  const fs::path painted = fs::current_path() / ("classic-garage-painted-" + size + ".png");
  // The next-colour arrow, where the stretched design space puts it.
  const std::string nextColor = R"({"cmd":"tap","x":)" + std::to_string(831 * width / 1280) +
                                R"(,"y":)" + std::to_string(590 * height / 800) + "}";
  auto run = Drive(
      {
          R"({"cmd":"load","scene":"Menu"})",
          R"({"cmd":"step","frames":2})",
          R"({"cmd":"screenshot","file":")" + owned.string() + R"("})",
          // White, entry 4 of the car's palette.
          nextColor,
          nextColor,
          nextColor,
          nextColor,
          R"({"cmd":"step","frames":2})",
          R"({"cmd":"screenshot","file":")" + painted.string() + R"("})",
          R"({"cmd":"send","path":"Cars","message":"fwd"})",
          R"({"cmd":"step","frames":2})",
          R"({"cmd":"screenshot","file":")" + locked.string() + R"("})",
      },
      data.path(),
      "--seed 2 --width " + std::to_string(width) + " --height " + std::to_string(height));
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& line : run.answers)
    EXPECT_TRUE(nlohmann::json::parse(line)["ok"].get<bool>()) << line;
  std::string why;
  auto first = cw::testpng::DecodeFile(owned, &why);
  ASSERT_TRUE(first) << why;
  auto second = cw::testpng::DecodeFile(locked, &why);
  ASSERT_TRUE(second) << why;
  auto white = cw::testpng::DecodeFile(painted, &why);
  ASSERT_TRUE(white) << why;
  EXPECT_EQ(first->width, width);
  EXPECT_EQ(first->height, height);
  // The sheet's figures, the select button and both paging arrows, the far one at the right
  // edge included, are on the picture where the design space puts them.
  EXPECT_GT(Share(*first, {33, 540, 300, 150}, Light), 0.04) << size;
  EXPECT_GT(Share(*first, {870, 680, 100, 76}, Copper), 0.8) << size;
  EXPECT_GT(Share(*first, {1160, 300, 90, 90}, Copper), 0.1) << size;
  EXPECT_GT(Share(*first, {30, 300, 90, 90}, Copper), 0.1) << size;
  // The locked car shows its price in gold on its tag, and a padlock.
  EXPECT_GT(Share(*second, {955, 575, 200, 60}, Gold), 0.05) << size;
  EXPECT_GT(Share(*second, {580, 150, 120, 120}, Copper), 0.2) << size;
  EXPECT_LT(Share(*first, {580, 150, 120, 120}, Copper), 0.05) << size << ": no padlock when owned";
  // Painted white: the swatch between the arrows and the car's body show it.
  EXPECT_GT(Share(*white, {636, 550, 80, 80}, Light), 0.6) << size;
  EXPECT_LT(Share(*first, {636, 550, 80, 80}, Light), 0.2) << size;
  EXPECT_GT(Share(*white, {300, 200, 680, 300}, Light),
            Share(*first, {300, 200, 680, 300}, Light) + 0.02)
      << size;
}

TEST(ClassicGarageWindowDrive, ShowsWholeAndLegibleAt1280x800) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  ShootAt(1280, 800);
}

TEST(ClassicGarageWindowDrive, StretchesToAWide2400x1080Screen) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  ShootAt(2400, 1080);
}

}  // namespace
