#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window/PngReader.h"
#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::TempFolder;

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

std::vector<std::string> BootScript(const fs::path& shots) {
  auto shot = [&](const char* name) {
    return R"({"cmd":"screenshot","file":")" + (shots / name).string() + R"("})";
  };
  return {
      R"({"cmd":"advance","seconds":1.5})",
      shot("logo.png"),
      R"({"cmd":"until","scene":"Splash","timeout":6})",
      R"({"cmd":"advance","seconds":1.2})",
      shot("splash.png"),
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":5})",
      shot("menu.png"),
      R"({"cmd":"static.set","name":"LoadLevel.LevelName","value":"NoSuchTrack"})",
      R"({"cmd":"load","scene":"Loading"})",
      R"({"cmd":"advance","seconds":0.5})",
      shot("loading.png"),
      R"({"cmd":"get","path":"Loading","component":"LoadingEffect","field":"rotAngle"})",
      R"({"cmd":"scene"})",
  };
}

cw::Color Pixel(const fs::path& png, int x, int y) {
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::string why;
  auto image = cw::testpng::Decode(bytes, &why);
  if (!image) {
    ADD_FAILURE() << png << ": " << why;
    return {};
  }
  return image->At(x, y);
}

TEST(WindowDrive, BootScenesShowOnScreenAndDecideAsHeadlessRunsDo) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder windowed{"cw-window"}, headless{"cw-headless"};
  DriveRun shown = Drive(BootScript(windowed.path()), windowed.path(), "--seed 11");
  DriveRun unseen = Drive(BootScript(headless.path()), headless.path(), "--headless --seed 11");
  ASSERT_EQ(shown.exitCode, 0);
  ASSERT_EQ(unseen.exitCode, 0);
  ASSERT_EQ(shown.answers.size(), unseen.answers.size());
  for (std::size_t i = 0; i < shown.answers.size(); ++i) {
    auto a = nlohmann::json::parse(shown.answers[i]);
    auto b = nlohmann::json::parse(unseen.answers[i]);
    if (BootScript(windowed.path())[i].find("screenshot") != std::string::npos) {
      EXPECT_EQ(a["ok"], true) << shown.answers[i];
      EXPECT_EQ(b["ok"], false);
    } else {
      EXPECT_EQ(a, b) << "answer " << i;
    }
  }
  EXPECT_EQ(nlohmann::json::parse(shown.answers.back())["value"], "Loading");

  // The title's copper in the middle of the logo and the splash, the continue control's panel
  // under the splash title, and the menu's wallet bar at the top right.
  struct Spot {
    const char* file;
    int x, y;
    bool copper;
  };
  const Spot spots[] = {{"logo.png", 640, 250, true},
                        {"splash.png", 520, 585, true},
                        {"splash.png", 20, 20, false},
                        {"menu.png", 640, 375, true},
                        {"loading.png", 640, 400, true}};
  for (const Spot& s : spots) {
    cw::Color c = Pixel(windowed.path() / s.file, s.x, s.y);
    bool copperish = c.r > 0.3f && c.r > c.b + 0.15f;
    EXPECT_EQ(copperish, s.copper)
        << s.file << " at " << s.x << "," << s.y << ": " << c.r << " " << c.g << " " << c.b;
  }
}

}  // namespace
