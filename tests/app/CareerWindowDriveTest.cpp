#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/KeepShot.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Join;

using cw::test_support::HaveDisplay;

// From launch in a window, by clicks: the name a fresh installation asks for (shot with the
// name typed), then the career screen of a saved game one season in: the Rookie Cup beaten and
// the Harbour Series' first rival too, its group opened with its briefing slid in and its
// second rival, the one to beat, chosen.
std::vector<std::string> Script(const fs::path& shots) {
  auto shot = [&](const char* name) {
    return R"({"cmd":"screenshot","file":")" + (shots / name).string() + R"("})";
  };
  auto win = [](const char* rival) {
    return R"({"cmd":"pref.set","key":")" + std::string(rival) +
           R"(","kind":"string","value":"Win"})";
  };
  return Join({{
      R"({"cmd":"until","scene":"Splash","timeout":8})",
      R"({"cmd":"advance","seconds":1.2})",
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","scene":"NewMenu","timeout":5})",
      R"({"cmd":"tap","x":640,"y":558})",
      R"({"cmd":"type","text":"Nova 9"})",
      R"({"cmd":"step","frames":2})",
      shot("name-entry.png"),
      R"({"cmd":"tap","x":640,"y":670})",
      R"({"cmd":"pref.set","key":"Mission","kind":"int","value":1})",
      R"({"cmd":"pref.set","key":"DragMission","kind":"int","value":1})",
      win("Rusty Pell"),
      win("Nell Sparks"),
      win("Dax Brenner"),
      win("Mira Kade"),
      win("Mo Quarter"),
      R"({"cmd":"click","path":"Canvas/Entries/Career"})",
      R"({"cmd":"until","scene":"Career","timeout":8})",
      R"({"cmd":"advance","seconds":1})",
      R"({"cmd":"click","path":"Canvas/Map/Season2"})",
      R"({"cmd":"advance","seconds":1})",
      R"({"cmd":"click","path":"Canvas/Map/Group2/Rival4"})",
      R"({"cmd":"advance","seconds":0.5})",
      shot("career-briefing.png"),
      R"({"cmd":"quit"})",
  }});
}

using cw::test_support::ShareOf;

bool Dark(cw::Color c) {
  return c.r + c.g + c.b < 0.6f;
}
bool Orange(cw::Color c) {
  return c.r > 0.75f && c.g > 0.35f && c.g < 0.7f && c.b < 0.4f;
}
// Text of the screen: pale on the dark panels.
bool Pale(cw::Color c) {
  return c.r > 0.75f && c.g > 0.75f && c.b > 0.7f;
}
// The ring of the rival to beat.
bool Gold(cw::Color c) {
  return c.r > 0.85f && c.g > 0.65f && c.b < 0.5f;
}

TEST(CareerWindowDrive, TheNameEntryAndAnOpenedGroupWithItsBriefingShowFromTheMenu) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  cw::test_support::TempFolder data{"cw-career-window"};
  auto run = cw::test_support::Drive(Script(data.path()), data.path(), "--seed 5");
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& line : run.answers) {
    EXPECT_EQ(nlohmann::json::parse(line)["ok"], true) << line;
  }
  const fs::path name = data.path() / "name-entry.png",
                 career = data.path() / "career-briefing.png";
  cw::test_support::KeepShot(name);
  cw::test_support::KeepShot(career);
  // The typed name stands dark in its pale field.
  EXPECT_GT(ShareOf(name, 400, 535, 880, 580, Dark), 0.02);
  // The briefing's three lines stand pale in their box, and the chosen rival's detail below.
  EXPECT_GT(ShareOf(career, 910, 410, 1250, 520, Pale), 0.03);
  EXPECT_GT(ShareOf(career, 916, 600, 1246, 660, Pale), 0.02);
  // The season final of the counter's season is framed in the game's copper.
  EXPECT_GT(ShareOf(career, 200, 208, 560, 211, Orange), 0.3);
  // The opened group alone is on the ladder, its second rival ringed as the one to beat.
  EXPECT_GT(ShareOf(career, 327, 628, 335, 652, Gold), 0.2);
  EXPECT_GT(ShareOf(career, 44, 612, 240, 668, Dark), 0.9) << "the Rookie Cup's rivals are hidden";
}

}  // namespace
