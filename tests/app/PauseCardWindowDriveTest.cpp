/*
 * Runs the real program in a window at two screen sizes, drives it into a paused race and checks
 * the saved screenshot by colour. Rectangles are written in layout units, Place turns them into
 * screen pixels, and Share measures how much of such a rectangle passes a colour test. The pixel
 * checks rely on the earlier steps having worked, so the exit code, the picture's decoding and the
 * card's bounds are asserted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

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

struct ScreenSize {
  int width, height;
};

// Where a rectangle of the 1280 x 800 layout, anchored at the centre, lands on the screen.
struct Placed {
  double x, y, w, h;
};
// The smaller of the two ratios is the scale, so the whole layout fits and spare room is split
// evenly around the centre. At 2400 x 1080 the ratios are 1.875 and 1.35, so k is 1.35 and the
// card's left edge, 884, lands at 1200 + 244 * 1.35 = 1529.4.
Placed Place(ScreenSize s, double x, double y, double w, double h) {
  double k = std::min(s.width / 1280.0, s.height / 800.0);
  return {s.width / 2.0 + (x - 640) * k, s.height / 2.0 + (y - 400) * k, w * k, h * k};
}

bool Copper(cw::Color c) {
  return c.r > 0.6f && c.g > 0.3f && c.g < 0.65f && c.b < 0.4f;
}
bool Light(cw::Color c) {
  return c.r + c.g + c.b > 2.0f;
}
bool Grey(cw::Color c) {
  return c.r > 0.3f && c.r < 0.55f && std::abs(c.r - c.b) < 0.12f;
}

// Pixels outside the picture count towards the total but never as hits, so a rectangle partly off
// the screen scores lower. An empty rectangle gives 0 and fails the "greater than" checks below.
template <class Test>
double Share(const cw::Bitmap& image, Placed r, Test test) {
  int hit = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x, ++all)
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(image.At(x, y))) ++hit;
  return all ? static_cast<double>(hit) / all : 0.0;
}

// The pause menu of a race with its controls card, at a laptop's and a wide phone's size: the
// card's copper frame lies inside the picture beside the pause panel, and its title, the two
// options, the pad picture (no pad: grey) and its caption are drawn where the layout puts them.
TEST(PauseCardWindowDrive, TheControlsCardFitsBesideThePauseMenuAndReads) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  fs::path shots = fs::current_path() / "pause-screenshots";
  fs::create_directories(shots);
  for (ScreenSize size : {ScreenSize{1280, 800}, ScreenSize{2400, 1080}}) {
    std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    fs::path shot = shots / ("pause-" + name + ".png");
    // A new data folder for each size, so the second run does not start from the first one's
    // preferences.
    TempFolder data{"cw-pause-window"};
    auto run =
        Drive({R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Tilda"})",
               R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
               R"({"cmd":"pref.set","key":"Controls","kind":"string","value":"Buttons"})",
               R"({"cmd":"load","scene":"Track1"})",
               R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":10})",
               R"({"cmd":"key","name":"Escape","down":true})", R"({"cmd":"step","frames":2})",
               R"({"cmd":"active","path":"Canvas/Pause/ControlsCard"})",
               R"({"cmd":"screenshot","file":")" + shot.string() + R"("})", R"({"cmd":"quit"})"},
              data.path(),
              "--width " + std::to_string(size.width) + " --height " + std::to_string(size.height));
    ASSERT_EQ(run.exitCode, 0) << name;
    for (const std::string& answer : run.answers)
      EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << name << ": " << answer;
    // Answers come in command order from 0, so 7 is the "active" query for the card.
    EXPECT_EQ(nlohmann::json::parse(run.answers[7])["self"], true) << name;
    std::string why;
    auto image = cw::testpng::DecodeFile(shot, &why);
    ASSERT_TRUE(image) << name << ": " << why;

    Placed card = Place(size, 884, 170, 372, 460);
    ASSERT_GE(card.x, 0) << name;
    ASSERT_LE(card.x + card.w, size.width) << name;
    ASSERT_GE(card.y, 0) << name;
    ASSERT_LE(card.y + card.h, size.height) << name;
    // Half the width of the strip searched for the frame: 372 * 0.012 is about 4.5 pixels at 1280
    // x 800 and about 6 at the larger size.
    double band = std::max(4.0, card.w * 0.012);
    // Only layout rows 300 to 500 of the card's 170 to 630, which keeps the strips away from its
    // corners.
    Placed middle = Place(size, 884, 300, 372, 200);
    // The strip straddles the edge, and a tenth of it is enough, since the frame need not fill it.
    EXPECT_GT(Share(*image, {card.x - band, middle.y, 2 * band, middle.h}, Copper), 0.1)
        << name << ": the card's left side";
    EXPECT_GT(Share(*image, {card.x + card.w - band, middle.y, 2 * band, middle.h}, Copper), 0.1)
        << name << ": the card's right side";
    // The text shares are low because letters cover little of their box.
    EXPECT_GT(Share(*image, Place(size, 960, 196, 220, 44), Copper), 0.05) << name << ": title";
    EXPECT_GT(Share(*image, Place(size, 964, 284, 50, 36), Light), 0.03) << name << ": Tilt";
    EXPECT_GT(Share(*image, Place(size, 1116, 284, 100, 36), Light), 0.03) << name << ": Buttons";
    EXPECT_GT(Share(*image, Place(size, 1020, 362, 100, 100), Grey), 0.15) << name << ": pad";
    EXPECT_GT(Share(*image, Place(size, 970, 478, 200, 32), Light), 0.03) << name << ": caption";
  }
}

}  // namespace
