/*
 * Plays a garage visit and the start of a race in a real window, lets the game save screenshots on
 * the way and judges them by their colours. Script lists the commands and Drive runs them in one
 * launch; afterwards Read loads a picture and Share measures how much of a rectangle passes a
 * colour test. Thresholds take the place of stored reference pictures, so small changes in the
 * drawing do no harm.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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
using cw::test_support::Join;
using cw::test_support::TempFolder;

using cw::test_support::HaveDisplay;

// The garage in a window: three cars in the showroom, the parts shop, the upgrade menu, the
// paint menu, the free view after a drag, and the race car that came out of it.
std::vector<std::string> Script(const fs::path& shots) {
  auto shot = [&](const char* name) {
    return R"({"cmd":"screenshot","file":")" + (shots / name).string() + R"("})";
  };
  auto click = [](const std::string& path) {
    return R"({"cmd":"click","path":")" + path + R"("})";
  };
  // Waits for panels, camera and car to come to rest, so that a picture does not catch them
  // halfway.
  const std::string settle = R"({"cmd":"step","frames":60})";
  const std::string spec = "Canvas/Specs/Specs3";
  return Join(
      {{
           R"({"cmd":"until","scene":"Splash","timeout":8})",
           R"({"cmd":"advance","seconds":1.2})",
           click("Canvas/Continue"),
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       },
       cw::test_support::EnterRacingName("Window Ace"),
       {
           R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
           R"({"cmd":"pref.set","key":"Money","kind":"int","value":60000})",
           click("Canvas/Entries/Garage"),
           R"({"cmd":"until","scene":"Garage","timeout":6})",
           settle,
           shot("garage-speedbolt.png"),
           click("Canvas/BottomBar/Cars"),
           click("Canvas/Cars/Car6"),
           settle,
           shot("garage-quillstorm-locked.png"),
           click("Canvas/Cars/Car3"),
           click(spec + "/BuyMenu/Buy"),
           settle,
           shot("garage-ridgeback.png"),
           click("Canvas/Back"),
           click("Canvas/BottomBar/Custom"),
           click("Canvas/Custom/Kits"),
           click("Canvas/Kits/Part2"),
           settle,
           shot("garage-parts.png"),
           click(spec + "/KitBuy2/Buy"),
           click("Canvas/Back"),
           click("Canvas/Custom/Spoilers"),
           click("Canvas/Spoilers/Part2"),
           click(spec + "/SpoilerBuy2/Buy"),
           click("Canvas/Back"),
           click("Canvas/Custom/Rims"),
           click("Canvas/Rims/Part1"),
           click(spec + "/RimBuy1/Buy"),
           click("Canvas/Back"),
           click("Canvas/Back"),
           settle,
           click("Canvas/BottomBar/Upgrades"),
           click(spec + "/Upgrades/isSpeed/Buy"),
           settle,
           shot("garage-upgrades.png"),
           click(spec + "/Upgrades/Back"),
           click("Canvas/BottomBar/Custom"),
           click("Canvas/Custom/Paint"),
           click("Canvas/Paint/Swatch6"),
           settle,
           shot("garage-paint.png"),
           click("Canvas/Back"),
           click("Canvas/Back"),
           settle,
           click("Canvas/BottomBar/View"),
           R"({"cmd":"pointer","x":500,"y":420,"down":true})",
           R"({"cmd":"step","frames":3})",
           R"({"cmd":"pointer","x":300,"y":470})",
           R"({"cmd":"step","frames":10})",
           shot("garage-freeview.png"),
           R"({"cmd":"get","path":"CamRig","component":"Transform","field":"localEulerAngles"})",
           R"({"cmd":"pointer","x":300,"y":470,"down":false})",
           R"({"cmd":"step","frames":2})",
           click("Canvas/ViewBack/Done"),
           click("Canvas/Exit"),
           R"({"cmd":"until","scene":"NewMenu","timeout":6})",
           click("Canvas/Tracks/TestLoop"),
           R"({"cmd":"until","scene":"Level","timeout":6})",
           R"({"cmd":"advance","seconds":9.5})",
           shot("garage-race-car.png"),
           R"({"cmd":"quit"})",
       }});
}

// The image is empty when the file could not be read. Share dereferences it unchecked, so callers
// have to look at image first.
struct Shot {
  std::optional<cw::Bitmap> image;
  // The share of pixels in a rectangle that pass a test.
  template <class F>
  double Share(int x0, int y0, int x1, int y1, F test) const {
    // The right and bottom edges are left out, and all counts every pixel visited. Nothing clips
    // the rectangle, so it must lie within the picture.
    int hit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) hit += test(image->At(x, y));
    return all ? static_cast<double>(hit) / all : 0.0;
  }
};

// A failed read is recorded without stopping the test, so the other pictures still get examined.
Shot Read(const fs::path& file) {
  std::string why;
  Shot s{cw::testpng::DecodeFile(file, &why)};
  EXPECT_TRUE(s.image.has_value()) << file << ": " << why;
  return s;
}

// The sum can reach 3, so this asks for a bright colour in all channels: 0.7 three times passes,
// full yellow at exactly 2 does not.
bool Light(cw::Color c) {
  return c.r + c.g + c.b > 2.0f;
}
// The orange of palette entry 6 under the showroom's and the track's light.
bool Orange(cw::Color c) {
  // The bounds on green follow red: at r = 0.5 it has to lie between 0.12 and 0.35, which keeps
  // out pure red and yellow.
  return c.r > 0.45f && c.g > 0.12f && c.g < 0.7f * c.r && c.b < 0.25f;
}

TEST(GarageWindowDrive, TheShowroomItsMenusAndTheRaceCarAreDrawn) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  // The pictures go beside the game binary and not into the temporary folder, so they can be
  // looked at after the test.
  fs::path shots = fs::path(CW_GAME_BINARY).parent_path() / "screenshots";
  fs::create_directories(shots);
  TempFolder data{"cw-garage-window"};
  const std::vector<std::string> script = Script(shots);
  auto run = Drive(script, data.path(), "--seed 11 --autopilot");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(nlohmann::json::parse(run.answers[i])["ok"], true)
        << script[i] << " -> " << run.answers[i];
  // The name of the car on show and the wallet are written where the panels put them.
  for (const char* name :
       {"garage-speedbolt.png", "garage-ridgeback.png", "garage-quillstorm-locked.png"}) {
    Shot s = Read(shots / name);
    if (!s.image) continue;
    // The name is looked for by its warm colour, which white text fails on blue. The rectangle has
    // 324 x 52 = 16848 pixels, so 337 must match.
    EXPECT_GT(s.Share(916, 104, 1240, 156, [](cw::Color c) { return c.r > 0.7f && c.b < 0.5f; }),
              0.02)
        << name;
    EXPECT_GT(s.Share(1038, 16, 1258, 64, Light), 0.02) << name;
  }
  // The drag turned the rig.
  auto angles = nlohmann::json::parse(run.answers[script.size() - 11])["value"];
  // The angles are the eleventh answer from the end, so a command added after that question moves
  // it. They were asked with the pointer still down, after a drag of 200 to the left.
  EXPECT_GT(std::abs(angles[1].get<double>()), 1.0) << angles;
  // The paint chosen shows on the showroom car and on the race car.
  Shot paint = Read(shots / "garage-paint.png");
  if (paint.image) {
    // The rectangle ends at x = 900, short of the panels on the right, so that their colours do
    // not count as paint.
    EXPECT_GT(paint.Share(0, 100, 900, 660, Orange), 0.01);
  }
  Shot race = Read(shots / "garage-race-car.png");
  if (race.image) {
    // A lower share will do here, as the car fills less of the picture on the track.
    EXPECT_GT(race.Share(0, 200, 1280, 800, Orange), 0.005);
  }
}

}  // namespace
