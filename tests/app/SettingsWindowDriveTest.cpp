#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

struct ScreenSize {
  int width, height;
};

// Where a rectangle of the 1280 x 800 layout, anchored at the centre, lands on the screen.
struct Placed {
  double x, y, w, h;
};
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

// The share of pixels in a placed rectangle that pass the test.
template <class Test>
double Share(const cw::Bitmap& image, Placed r, Test test) {
  int hit = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x, ++all)
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(image.At(x, y))) ++hit;
  return all ? static_cast<double>(hit) / all : 0.0;
}

// The settings screen in the window at a laptop's, a wide phone's and an upright phone's size:
// the panel's copper frame is inside the picture on all four sides, and the title, the four
// captions and the buttons' words are drawn where the layout puts them.
TEST(SettingsWindowDrive, TheSettingsScreenFitsAndReadsAtThreeSizes) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  fs::path shots = fs::current_path() / "settings-screenshots";
  fs::create_directories(shots);
  for (ScreenSize size : {ScreenSize{1280, 800}, ScreenSize{2400, 1080}, ScreenSize{1080, 2400}}) {
    std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    fs::path shot = shots / ("settings-" + name + ".png");
    TempFolder data{"cw-settings-window"};
    auto run =
        Drive({R"({"cmd":"pref.set","key":"PlayerName","kind":"string","value":"Tilda"})",
               R"({"cmd":"pref.set","key":"Update1","kind":"string","value":"Shown"})",
               R"({"cmd":"pref.set","key":"Controls","kind":"string","value":"Wheel"})",
               R"({"cmd":"load","scene":"NewMenu"})", R"({"cmd":"step","frames":1})",
               R"({"cmd":"click","path":"Canvas/Entries/BottomBar/Settings"})",
               R"({"cmd":"step","frames":2})",
               R"({"cmd":"screenshot","file":")" + shot.string() + R"("})", R"({"cmd":"quit"})"},
              data.path(),
              "--width " + std::to_string(size.width) + " --height " + std::to_string(size.height));
    ASSERT_EQ(run.exitCode, 0) << name;
    for (const std::string& answer : run.answers)
      EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << name << ": " << answer;
    std::string why;
    auto image = cw::testpng::DecodeFile(shot, &why);
    ASSERT_TRUE(image) << name << ": " << why;
    ASSERT_EQ(image->width, size.width);
    ASSERT_EQ(image->height, size.height);

    Placed panel = Place(size, 130, 40, 1020, 720);
    ASSERT_GE(panel.x, 0) << name;
    ASSERT_LE(panel.x + panel.w, size.width) << name;
    ASSERT_GE(panel.y, 0) << name;
    ASSERT_LE(panel.y + panel.h, size.height) << name;
    double band = std::max(4.0, panel.w * 0.006);
    Placed middle = Place(size, 130, 300, 1020, 100);
    Placed upper = Place(size, 500, 40, 280, 720);
    EXPECT_GT(Share(*image, {panel.x - band, middle.y, 2 * band, middle.h}, Copper), 0.1)
        << name << ": the frame's left side";
    EXPECT_GT(Share(*image, {panel.x + panel.w - band, middle.y, 2 * band, middle.h}, Copper), 0.1)
        << name << ": the frame's right side";
    EXPECT_GT(Share(*image, {upper.x, panel.y - band, upper.w, 2 * band}, Copper), 0.1)
        << name << ": the frame's top";
    EXPECT_GT(Share(*image, {upper.x, panel.y + panel.h - band, upper.w, 2 * band}, Copper), 0.1)
        << name << ": the frame's bottom";

    struct Words {
      const char* what;
      double x, y, w, h;
    };
    for (Words words : {Words{"title", 500, 60, 280, 60}, Words{"Tilt", 264, 215, 80, 50},
                        Words{"High", 250, 480, 110, 50}, Words{"Music", 250, 630, 110, 50},
                        Words{"Effects", 510, 630, 130, 50}}) {
      EXPECT_GT(Share(*image, Place(size, words.x, words.y, words.w, words.h), Light), 0.03)
          << name << ": " << words.what;
    }
    Placed back = Place(size, 880, 640, 220, 80);
    EXPECT_GT(Share(*image, back, Copper), 0.5) << name << ": the way back";
  }
}

// The mean brightness of a rectangle of the picture (0..3).
double Brightness(const cw::Bitmap& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      cw::Color c = image.At(x, y);
      sum += c.r + c.g + c.b;
    }
  return all ? sum / all : 0.0;
}

// A quality chosen from the pause menu in the middle of a race shows on the next frame: the
// same frozen moment of the race at High has the car's shadow on the road, which Low leaves
// out.
TEST(SettingsWindowDrive, AQualityChosenInTheRaceShowsAtOnce) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  fs::path shots = fs::current_path() / "settings-screenshots";
  fs::create_directories(shots);
  std::vector<std::string> script = {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"load","scene":"Track1"})",
      R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":20})",
      R"({"cmd":"advance","seconds":4})",
  };
  for (const char* quality : {"Low", "High"}) {
    for (const std::string& path :
         {std::string("Canvas/TopBar/Pause"), std::string("Canvas/Pause/SettingsButton"),
          "Canvas/Pause/Settings/Graphics/" + std::string(quality),
          std::string("Canvas/Pause/Settings/Back"), std::string("Canvas/Pause/Resume")})
      script.push_back(R"({"cmd":"click","path":")" + path + R"("})");
    // The race held still, so that both pictures show the same moment.
    script.push_back(R"({"cmd":"timescale","value":0})");
    script.push_back(R"({"cmd":"step","frames":2})");
    script.push_back(R"({"cmd":"screenshot","file":")" +
                     (shots / ("race-" + std::string(quality) + ".png")).string() + R"("})");
  }
  TempFolder data{"cw-settings-race-window"};
  // A small window, the layout at half its size, keeps the run short.
  auto run = Drive(script, data.path(), "--seed 3 --autopilot --width 640 --height 400");
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& answer : run.answers)
    EXPECT_EQ(nlohmann::json::parse(answer)["ok"], true) << answer;
  std::string why;
  auto low = cw::testpng::DecodeFile(shots / "race-Low.png", &why);
  ASSERT_TRUE(low) << why;
  auto high = cw::testpng::DecodeFile(shots / "race-High.png", &why);
  ASSERT_TRUE(high) << why;
  // The road just behind and left of the car, where the sun throws its shadow.
  double lit = Brightness(*low, 200, 292, 250, 305);
  double shaded = Brightness(*high, 200, 292, 250, 305);
  EXPECT_LT(shaded, lit * 0.6) << "High draws the shadow, Low does not";
  // The sky and the HUD are the same in both.
  EXPECT_NEAR(Brightness(*high, 150, 30, 250, 60), Brightness(*low, 150, 30, 250, 60), 0.05);
}

}  // namespace
