/*
 * Drives the program in a window from the splash through the quick race and versus screens, then
 * checks what it answered and what it drew. Script builds the whole command list up front, and the
 * test reads the answers by position, so a command added or removed there shifts the indexes
 * checked later. The versus part talks to a loopback server whose url is written into the script,
 * so the server has to be up first. The screenshots land in the run's own data folder and are
 * measured by their share of light pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/KeepShot.h"
#include "support/LoopbackServer.h"
#include "support/PngReader.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::LoopbackServer;
using cw::test_support::TempFolder;

using cw::test_support::HaveDisplay;

// From the splash through the main menu's entries: the carousel flipped back to its last
// season with the third track chosen, the locked season's app question, then the versus
// panel probing a server on this machine until the race is armed.
std::vector<std::string> Script(const fs::path& shots, const std::string& url) {
  auto shot = [&](const char* name) {
    // The path goes into the JSON text unescaped, so it must hold no quotes or backslashes.
    return R"({"cmd":"screenshot","file":")" + (shots / name).string() + R"("})";
  };
  // Order matters: each get reads the state left by the click or tap before it, and the server's
  // url is set before the versus panel opens.
  return cw::test_support::Join(
      {{
           R"({"cmd":"until","scene":"Splash","timeout":8})",
           R"({"cmd":"advance","seconds":1.2})",
           R"({"cmd":"click","path":"Canvas/Continue"})",
           R"({"cmd":"until","scene":"NewMenu","timeout":5})",
       },
       cw::test_support::EnterRacingName("Nova 9"),
       {
           R"({"cmd":"click","path":"Canvas/Entries/QuickRace"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Main/Carousel/Previous"})",
           shot("carousel.png"),
           R"({"cmd":"get","path":"Canvas/QuickRace/Main/Carousel/Title","component":"Label","field":"text"})",
           // The track list is the screen's other tab.
           R"({"cmd":"click","path":"Canvas/QuickRace/Main/TracksTab"})",
           R"({"cmd":"tap","x":900,"y":394})",
           R"({"cmd":"static.get","name":"LoadLevel.LevelName"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Main/SeasonsTab"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Main/Carousel/Season5"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Season5/Play"})",
           R"({"cmd":"apps"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Season5/Back"})",
           R"({"cmd":"click","path":"Canvas/QuickRace/Main/Back"})",
           R"({"cmd":"set","path":"Canvas/Versus","component":"SetupMultiplayer","field":"url","value":")" +
               url + R"("})",
           R"({"cmd":"click","path":"Canvas/Entries/Versus"})",
           R"({"cmd":"until","path":"Canvas/Versus/RaceButton","active":true,"timeout":40})",
           R"({"cmd":"step","frames":2})",
           shot("versus.png"),
           R"({"cmd":"static.get","name":"GameManager.GameType"})",
           R"({"cmd":"quit"})",
       }});
}

// Light pixels: text.
bool Light(cw::Color c) {
  // The three channels must average above two thirds: white sums to 3 and passes, while full
  // yellow sums to exactly 2 and does not.
  return c.r + c.g + c.b > 2.0f;
}

TEST(SeasonsWindowDrive, TheCarouselAndTheVersusCardShowFromTheMenu) {
  if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  LoopbackServer server(LoopbackServer::Mode::Answer);
  ASSERT_GT(server.port(), 0);
  TempFolder data{"cw-seasons-window"};
  // No --headless here, as the checks below need drawn pixels.
  auto run = Drive(Script(data.path(), server.url()), data.path(), "--seed 5");
  ASSERT_EQ(run.exitCode, 0);
  std::vector<nlohmann::json> answers;
  for (const std::string& line : run.answers) {
    answers.push_back(nlohmann::json::parse(line));
    EXPECT_TRUE(answers.back()["ok"].get<bool>()) << line;
  }
  // After the name entry's four commands.
  const std::size_t n = 4;
  // 4 commands up to the menu, 4 for the name and 20 after it make 28. An assert, since the
  // indexes below rely on it.
  ASSERT_EQ(answers.size(), 24u + n);
  EXPECT_EQ(answers[n + 7]["value"], "Season 4");
  EXPECT_EQ(answers[n + 10]["value"], "Dunes");
  // Compares the whole list, so a second probe or a different app id fails too.
  EXPECT_EQ(answers[n + 14]["probes"], nlohmann::json::array({"com.quillstone.copperwave7dunes"}));
  EXPECT_EQ(answers[n + 22]["value"], "Multiplayer");
  EXPECT_GE(server.accepted(), 1);
  cw::test_support::KeepShot(data.path() / "carousel.png");
  cw::test_support::KeepShot(data.path() / "versus.png");
  // The season's title and the versus names are drawn where the screens put them.
  EXPECT_GT(cw::test_support::ShareOf(data.path() / "carousel.png", 130, 500, 590, 540, Light),
            0.02);
  EXPECT_GT(cw::test_support::ShareOf(data.path() / "versus.png", 110, 490, 510, 540, Light), 0.02);
  // The right-hand name's box mirrors the left one about x = 640: 110 to 510 against 770 to 1170.
  EXPECT_GT(cw::test_support::ShareOf(data.path() / "versus.png", 770, 490, 1170, 540, Light),
            0.02);
}

}  // namespace
