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
// name typed), then the career screen of a saved game four missions in: four rivals beaten,
// the fifth open as the one to beat, the rest locked; on the drag strip one beaten, one open.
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
      R"({"cmd":"pref.set","key":"Mission","kind":"int","value":4})",
      R"({"cmd":"pref.set","key":"DragMission","kind":"int","value":1})",
      win("Rusty Pell"),
      win("Nell Sparks"),
      win("Dax Brenner"),
      win("Mira Kade"),
      win("Mo Quarter"),
      R"({"cmd":"click","path":"Canvas/Entries/Career"})",
      R"({"cmd":"until","scene":"Career","timeout":8})",
      R"({"cmd":"advance","seconds":1})",
      shot("career-ladder.png"),
      R"({"cmd":"quit"})",
  }});
}

using cw::test_support::ShareOf;

bool Dark(cw::Color c) {
  return c.r + c.g + c.b < 0.6f;
}
bool Green(cw::Color c) {
  return c.g > 0.6f && c.r < 0.5f && c.b < 0.6f;
}
bool Orange(cw::Color c) {
  return c.r > 0.75f && c.g > 0.35f && c.g < 0.7f && c.b < 0.4f;
}
// The padlock: a pale grey, neither the panel's dark nor a colour.
bool Grey(cw::Color c) {
  return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f && c.r - c.b < 0.1f && c.b - c.r < 0.1f;
}

TEST(CareerWindowDrive, TheNameEntryAndALadderOfEveryStateShowFromTheMenu) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  cw::test_support::TempFolder data{"cw-career-window"};
  auto run = cw::test_support::Drive(Script(data.path()), data.path(), "--seed 5");
  ASSERT_EQ(run.exitCode, 0);
  for (const std::string& line : run.answers) {
    EXPECT_EQ(nlohmann::json::parse(line)["ok"], true) << line;
  }
  const fs::path name = data.path() / "name-entry.png", ladder = data.path() / "career-ladder.png";
  cw::test_support::KeepShot(name);
  cw::test_support::KeepShot(ladder);
  // The typed name stands dark in its pale field.
  EXPECT_GT(ShareOf(name, 400, 535, 880, 580, Dark), 0.02);
  // Beaten: a check mark on the first and fourth rivals' cards; open: none on the fifth's.
  EXPECT_GT(ShareOf(ladder, 80, 180, 115, 210, Green), 0.03);
  EXPECT_GT(ShareOf(ladder, 295, 180, 330, 210, Green), 0.03);
  EXPECT_LT(ShareOf(ladder, 295, 280, 330, 310, Green), 0.005);
  // The one to beat is framed in the game's copper, the beaten are not; a locked card shows
  // its padlock.
  EXPECT_GT(ShareOf(ladder, 258, 227, 458, 231, Orange), 0.3);
  EXPECT_LT(ShareOf(ladder, 258, 127, 458, 131, Orange), 0.05);
  EXPECT_GT(ShareOf(ladder, 485, 150, 530, 200, Grey), 0.2);
}

}  // namespace
