/*
 * Launches the real program headless with a fixed seed and checks how it starts. One test follows
 * the timed path from logo to splash to menu, one feeds it bad commands, and one starts it on a
 * damaged save file. Each uses its own temporary data folder and reads answers by the position of
 * their command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// With exceptions off, a malformed line gives a discarded value instead of throwing here.
json Parse(const std::string& line) {
  return json::parse(line, nullptr, false);
}

using cw::test_support::DriveRun;

DriveRun Drive(const std::vector<std::string>& commands, const fs::path& data) {
  return cw::test_support::Drive(commands, data, "--headless --seed 7");
}

// The folder must be declared before `data`, which is a reference to the path it holds.
class BootPathDrive : public ::testing::Test {
 protected:
  cw::test_support::TempFolder folder{"cw-boot"};
  const fs::path& data = folder.path();
};

// The waits bracket each change. At 4.9 s the logo still shows, and at 5.1 s the splash does. The
// Continue button is hidden at 6.0 s and usable at 6.2 s. After the accepted click the splash
// stays for at least 0.9 s more, and the menu must follow within another second.
TEST_F(BootPathDrive, LogoThenSplashThenMenuOnTheirTimings) {
  DriveRun run = Drive(
      {
          R"({"cmd":"scene"})",
          R"({"cmd":"advance","seconds":4.9})",
          R"({"cmd":"scene"})",
          R"({"cmd":"advance","seconds":0.2})",
          R"({"cmd":"scene"})",
          R"({"cmd":"advance","seconds":0.9})",
          R"({"cmd":"active","path":"Canvas/Continue"})",
          R"({"cmd":"click","path":"Canvas/Continue"})",
          R"({"cmd":"advance","seconds":0.2})",
          R"({"cmd":"active","path":"Canvas/Continue"})",
          R"({"cmd":"click","path":"Canvas/Continue"})",
          R"({"cmd":"advance","seconds":0.9})",
          R"({"cmd":"scene"})",
          R"({"cmd":"until","scene":"NewMenu","timeout":1.0})",
          R"({"cmd":"scene"})",
      },
      data);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), 15u);
  EXPECT_EQ(Parse(run.answers[0]), json::parse(R"({"ok":true,"value":"Logo"})"));
  EXPECT_EQ(Parse(run.answers[2]), json::parse(R"({"ok":true,"value":"Logo"})"));
  EXPECT_EQ(Parse(run.answers[4]), json::parse(R"({"ok":true,"value":"Splash"})"));
  // Hidden for the first second of the splash: the control cannot be used yet.
  EXPECT_EQ(Parse(run.answers[6]), json::parse(R"({"ok":true,"self":false,"hierarchy":false})"));
  EXPECT_EQ(Parse(run.answers[7])["ok"], false);
  EXPECT_EQ(Parse(run.answers[9]), json::parse(R"({"ok":true,"self":true,"hierarchy":true})"));
  EXPECT_EQ(Parse(run.answers[10])["ok"], true);
  EXPECT_EQ(Parse(run.answers[12])["value"], "Splash");
  EXPECT_EQ(Parse(run.answers[13])["ok"], true) << run.answers[13];
  EXPECT_EQ(Parse(run.answers[14])["value"], "NewMenu");
}

// Covers text that is not JSON, an unknown command, a missing argument, an unknown scene, an
// unknown object and a wrongly typed value. The closing `scene` query still gives Logo, so the
// failed loads changed nothing.
TEST_F(BootPathDrive, BadCommandsGetOneErrorEachAndTheGameGoesOn) {
  DriveRun run = Drive(
      {
          "this is not json",
          R"({"cmd":"fly"})",
          R"({"cmd":"load"})",
          R"({"cmd":"load","scene":"NoSuchScene"})",
          R"({"cmd":"get","path":"Nowhere","component":"Label","field":"text"})",
          R"({"cmd":"step","frames":"many"})",
          R"({"cmd":"scene"})",
      },
      data);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), 7u);
  for (int i = 0; i < 6; ++i) {
    json answer = Parse(run.answers[i]);
    EXPECT_EQ(answer["ok"], false) << run.answers[i];
    EXPECT_TRUE(answer["error"].is_string()) << run.answers[i];
  }
  EXPECT_EQ(Parse(run.answers[6])["value"], "Logo");
}

TEST_F(BootPathDrive, CorruptStoreIsMovedAsideWithOneErrorAndTheGameStarts) {
  {
    // Written before launch, so the program finds 4096 bytes of the letter Z where its store
    // should be.
    std::ofstream garbage(data / "saves.db", std::ios::binary);
    garbage << std::string(4096, '\x5a');
  }
  DriveRun run = Drive({R"({"cmd":"pref.set","key":"Money","kind":"int","value":5})",
                        R"({"cmd":"pref.get","key":"Money","kind":"int"})"},
                       data);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), 2u);
  // Reading back the 5 just set shows that preferences work again in the same run.
  EXPECT_EQ(Parse(run.answers[1]), json::parse(R"({"ok":true,"present":true,"value":5})"));
  std::ifstream err(data / "stderr.txt");
  std::stringstream text;
  text << err.rdbuf();
  std::string log = text.str();
  std::size_t errors = 0;
  // Restarting one character past each match counts every occurrence, so a repeated report of the
  // damage would fail the check for exactly one.
  for (std::size_t at = log.find("[error]"); at != std::string::npos;
       at = log.find("[error]", at + 1))
    ++errors;
  EXPECT_EQ(errors, 1u) << log;
  // Only the start of the file name is compared, since whatever follows the prefix is left open.
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().find("saves.db.corrupt-") == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
}

}  // namespace
