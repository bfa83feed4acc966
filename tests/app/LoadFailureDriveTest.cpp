#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriveProgram.h"
#include "support/KeepShot.h"
#include "support/ShotPixels.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::Join;
using cw::test_support::TempFolder;
using nlohmann::json;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const std::string& answer) {
  return json::parse(answer, nullptr, false).value("value", std::string("<no value>"));
}

void ExpectAllOk(const std::vector<std::string>& script, const cw::test_support::DriveRun& run) {
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(json::parse(run.answers[i], nullptr, false)["ok"], true)
        << script[i] << " -> " << run.answers[i];
}

// A folder searched first with a copy of the shipped Track1 cut in half.
void CutTrackInto(const TempFolder& assets) {
  fs::create_directories(assets / "scenes");
  const std::string track = Read(fs::path(CW_BUILTIN_ASSETS) / "scenes" / "Track1.json");
  ASSERT_GT(track.size(), 4000u);
  std::ofstream(assets / "scenes" / "Track1.json") << track.substr(0, track.size() / 2);
}

// The shipped assets without the main menu's scene, to stand in for them.
void ShippedWithoutTheMenuInto(const TempFolder& assets) {
  const fs::path shipped = CW_BUILTIN_ASSETS;
  for (const char* kind : {"prefabs", "tracks", "skins"})
    fs::create_directory_symlink(shipped / kind, assets / kind);
  fs::create_directories(assets / "scenes");
  for (const fs::directory_entry& scene : fs::directory_iterator(shipped / "scenes"))
    if (scene.path().filename() != "NewMenu.json")
      fs::create_symlink(scene.path(), assets / "scenes" / scene.path().filename());
}

// Runs the program with the given folder in place of its own assets.
cw::test_support::DriveRun DriveInstead(const TempFolder& assets,
                                        const std::vector<std::string>& script,
                                        const fs::path& data, const std::string& flags) {
  setenv("COPPERWAVE_ASSETS", assets.str().c_str(), 1);
  auto run = Drive(script, data, flags);
  unsetenv("COPPERWAVE_ASSETS");
  return run;
}

const std::vector<std::string> kToTheMenu = {
    R"({"cmd":"until","scene":"Splash","timeout":6})",
    R"({"cmd":"advance","seconds":1.1})",
    R"({"cmd":"click","path":"Canvas/Continue"})",
    R"({"cmd":"until","scene":"NewMenu","timeout":5})",
};

// A track file cut short on the disk (here a damaged copy in a folder searched first): the
// player who picks that track on the menu is told so on the loading screen and is back on the
// menu a few seconds later, with the loader's complaint in the log.
TEST(LoadFailureDrive, ACutTrackFileSendsThePlayerBackToTheMenuWithANotice) {
  TempFolder data{"cw-cut-track"}, assets{"cw-cut-track-assets"};
  CutTrackInto(assets);

  const std::vector<std::string> script = Join(
      {kToTheMenu,
       cw::test_support::EnterRacingName("Nova 9"),
       {
           R"({"cmd":"click","path":"Canvas/Tracks/MeadowRing"})",
           R"({"cmd":"until","scene":"Loading","timeout":1})",
           R"({"cmd":"until","path":"Canvas/LoadFailed","active":true,"timeout":2})",
           R"({"cmd":"get","path":"Canvas/LoadFailed/Message","component":"Label","field":"text"})",
           R"({"cmd":"advance","seconds":2.5})",
           R"({"cmd":"scene"})",
           R"({"cmd":"until","scene":"NewMenu","timeout":2})",
           R"({"cmd":"active","path":"Canvas/Tracks/MeadowRing"})",
       }});
  auto run = Drive(script, data.path(), "--headless --seed 7 --assets " + assets.str());
  ExpectAllOk(script, run);
  const std::size_t r = kToTheMenu.size() + 4;
  EXPECT_EQ(Text(run.answers[r + 3]),
            "\"Track1\" could not be loaded. Going back to the main menu.");
  EXPECT_EQ(Text(run.answers[r + 5]), "Loading") << "the notice stays up to be read";
  EXPECT_EQ(json::parse(run.answers[r + 7])["hierarchy"], true);
  const std::string log = Read(data / "stderr.txt");
  EXPECT_NE(log.find("[error] " + (assets / "scenes" / "Track1.json").string()), std::string::npos)
      << log;
  EXPECT_NE(log.find("LoadLevel: Track1 could not be loaded; going back to NewMenu"),
            std::string::npos);
}

// The game's own assets with the main menu's scene missing: the splash says so and offers its
// continue control again instead of a loader for ever; a race left for the menu comes back to
// its track.
TEST(LoadFailureDrive, AMissingMenuKeepsTheSplashUsableAndARaceLeftForItComesBack) {
  TempFolder data{"cw-no-menu"}, assets{"cw-no-menu-assets"};
  ShippedWithoutTheMenuInto(assets);

  const std::vector<std::string> script = {
      R"({"cmd":"until","scene":"Splash","timeout":6})",
      R"({"cmd":"advance","seconds":1.1})",
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","path":"Canvas/LoadFailed","active":true,"timeout":3})",
      R"({"cmd":"active","path":"Canvas/Continue"})",
      R"({"cmd":"active","path":"Canvas/Loader"})",
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"advance","seconds":1.5})",
      R"({"cmd":"scene"})",
      R"({"cmd":"active","path":"Canvas/Continue"})",
      // A race on the test track, left from its pause menu for the missing menu.
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"load","scene":"Level"})",
      R"({"cmd":"until","path":"Canvas/TopBar","active":true,"timeout":10})",
      R"({"cmd":"key","name":"Escape","down":true})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"key","name":"Escape","down":false})",
      R"({"cmd":"click","path":"Canvas/Pause/Exit"})",
      R"({"cmd":"until","scene":"Loading","timeout":1})",
      R"({"cmd":"until","path":"Canvas/LoadFailed","active":true,"timeout":2})",
      R"({"cmd":"get","path":"Canvas/LoadFailed/Message","component":"Label","field":"text"})",
      R"({"cmd":"until","scene":"Level","timeout":5})",
  };
  auto run = DriveInstead(assets, script, data.path(), "--headless --seed 7");
  ExpectAllOk(script, run);
  EXPECT_EQ(json::parse(run.answers[4])["self"], true) << "continue is offered again";
  EXPECT_EQ(json::parse(run.answers[5])["self"], false) << "no loader left turning";
  EXPECT_EQ(Text(run.answers[8]), "Splash");
  EXPECT_EQ(json::parse(run.answers[9])["self"], true) << "and again after a second try";
  EXPECT_EQ(Text(run.answers[19]), "The main menu could not be loaded. Going back to \"Level\".");
  const std::string log = Read(data / "stderr.txt");
  EXPECT_NE(log.find("Scene 'NewMenu' couldn't be loaded: there is no scene of that name"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("LevelLoad: the main menu could not be loaded"), std::string::npos);
  EXPECT_NE(log.find("LoadLevel: NewMenu could not be loaded; going back to Level"),
            std::string::npos);
}

bool Light(cw::Color c) {
  return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}
bool Copper(cw::Color c) {
  return c.r > 0.7f && c.g > 0.35f && c.g < 0.65f && c.b < 0.4f;
}

// Both notices in a window at 1280 x 800: the words in light letters on their dark card, the
// loading notice's copper heading above them. The pictures stay in the build's screenshot
// folder to be looked at.
TEST(LoadFailureDrive, BothNoticesAreLegibleInAWindow) {
  if (!cw::test_support::HaveDisplay()) GTEST_SKIP() << "no DISPLAY: run the tests under xvfb-run";
  TempFolder data{"cw-load-failure-window"}, cut{"cw-cut-window"}, noMenu{"cw-no-menu-window"};
  CutTrackInto(cut);
  ShippedWithoutTheMenuInto(noMenu);
  const fs::path loading = data / "load-failed-loading.png",
                 splash = data / "load-failed-splash.png";
  auto shot = [](const fs::path& file) {
    return R"({"cmd":"screenshot","file":")" + file.string() + R"("})";
  };
  const std::vector<std::string> fromMenu = {
      R"({"cmd":"load","scene":"NewMenu"})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"static.set","name":"LoadLevel.LevelName","value":"Track1"})",
      R"({"cmd":"load","scene":"Loading"})",
      R"({"cmd":"until","path":"Canvas/LoadFailed","active":true,"timeout":3})",
      R"({"cmd":"step","frames":2})",
      shot(loading)};
  const std::vector<std::string> fromSplash = {
      R"({"cmd":"load","scene":"Splash"})",
      R"({"cmd":"advance","seconds":1.1})",
      R"({"cmd":"click","path":"Canvas/Continue"})",
      R"({"cmd":"until","path":"Canvas/LoadFailed","active":true,"timeout":3})",
      R"({"cmd":"step","frames":2})",
      shot(splash)};
  const std::string window = "--seed 3 --width 1280 --height 800";
  ExpectAllOk(fromMenu, Drive(fromMenu, data.path(), window + " --assets " + cut.str()));
  ExpectAllOk(fromSplash, DriveInstead(noMenu, fromSplash, data.path(), window));
  cw::test_support::KeepShot(loading);
  cw::test_support::KeepShot(splash);
  using cw::test_support::ShareOf;
  EXPECT_GT(ShareOf(loading, 280, 400, 1000, 470, Light), 0.04);  // the message
  EXPECT_GT(ShareOf(loading, 440, 310, 840, 360, Copper), 0.08);  // "COULD NOT LOAD"
  EXPECT_GT(ShareOf(splash, 260, 435, 1020, 505, Light), 0.04);   // the splash's notice
  EXPECT_GT(ShareOf(splash, 470, 540, 810, 630, Copper), 0.5);    // continue, offered again
}

}  // namespace
