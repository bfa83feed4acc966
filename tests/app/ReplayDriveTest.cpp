#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/GameVersion.h"
#include "platform/base/Random.h"
#include "platform/input/ReplayFile.h"
#include "support/DriveProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::test_support::Drive;
using cw::test_support::DriveRun;
using cw::test_support::Join;
using cw::test_support::TempFolder;
using nlohmann::json;

std::string Get(const std::string& path, const std::string& component, const std::string& field) {
  return R"({"cmd":"get","path":")" + path + R"(","component":")" + component + R"(","field":")" +
         field + R"("})";
}

// How a race stands: the clock, the finish screen's time, both cars' places in the race,
// laps and whereabouts, the result stored. A replay that drifts by a hair shows here.
std::vector<std::string> Standing() {
  return {
      Get("Canvas/TopBar/Clock", "RaceTimer", "TimeMiliSec"),
      Get("Canvas/Finish/TimeValue", "Label", "text"),
      Get("PlayerCars/SpeedBolt", "CarPosition", "position"),
      Get("RivalCars/Copperhead", "CarPosition", "position"),
      Get("PlayerCars/SpeedBolt", "CarLaps", "currentLap"),
      Get("RivalCars/Copperhead", "CarLaps", "currentLap"),
      Get("PlayerCars/SpeedBolt", "Transform", "position"),
      Get("RivalCars/Copperhead", "Transform", "position"),
      Get("PlayerCars/SpeedBolt", "Rigidbody", "velocity"),
  };
}

const std::vector<std::string> kStored = {
    R"({"cmd":"pref.get","key":"WinStatus","kind":"string"})",
    R"({"cmd":"pref.get","key":"MissionTime","kind":"int"})",
    R"({"cmd":"pref.get","key":"Money","kind":"int"})",
};

// A contest against the rival in car 1, the instructions seen before.
std::vector<std::string> RaceOn(const std::string& track) {
  return {
      R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
      R"({"cmd":"pref.set","key":"Money","kind":"int","value":40})",
      R"({"cmd":"static.set","name":"GameManager.GameType","value":"Multiplayer"})",
      R"({"cmd":"static.set","name":"GameManager.MissionPrize","value":300})",
      R"({"cmd":"static.set","name":"CarActivator.EnemyIndex","value":1})",
      R"({"cmd":"load","scene":")" + track + R"("})",
  };
}

const char* kUntilFinish = R"({"cmd":"until","path":"Canvas/Finish","active":true,"timeout":300})";

std::vector<std::string> Slice(const DriveRun& run, std::size_t from, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < from + count && i < run.answers.size(); ++i)
    out.push_back(run.answers[i]);
  return out;
}

void ExpectAllOk(const DriveRun& run, const std::vector<std::string>& script) {
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(json::parse(run.answers[i])["ok"], true) << script[i] << " -> " << run.answers[i];
}

class ReplayDrive : public ::testing::TestWithParam<const char*> {};

// The autopilot races a whole race; Replay on the finish screen plays it again and it ends
// on the same frame with the same order, times and places, and pays nothing a second time.
// The file it left in the data folder plays the same race in a new run of the program.
TEST_P(ReplayDrive, AReplayEndsTheRaceExactlyAsTheRaceEnded) {
  const std::string track = GetParam();
  TempFolder folder{"cw-replay-" + track};
  const std::vector<std::string> standing = Standing();
  const std::size_t n = standing.size(), k = kStored.size();
  std::vector<std::string> script =
      Join({RaceOn(track),
            {kUntilFinish},
            standing,
            kStored,
            // Marks in the saved game that a replay writing there would overwrite.
            {R"({"cmd":"pref.set","key":"WinStatus","kind":"string","value":"Seen"})",
             R"({"cmd":"pref.set","key":"Money","kind":"int","value":77})",
             R"({"cmd":"advance","seconds":2})", R"({"cmd":"click","path":"Canvas/Finish/Replay"})",
             R"({"cmd":"step","frames":1})", R"({"cmd":"active","path":"Replay/Badge"})",
             R"({"cmd":"active","path":"Replay/Replay Camera"})", kUntilFinish},
            standing,
            {R"({"cmd":"advance","seconds":3})", R"({"cmd":"active","path":"Replay/Badge"})",
             R"({"cmd":"load","scene":"Splash"})"},
            kStored});
  DriveRun run = Drive(script, folder.path(), "--headless --seed 11 --autopilot --scene Logo");
  ExpectAllOk(run, script);
  const std::size_t race = RaceOn(track).size(), replay = race + 1 + n + k + 7;
  std::string result = json::parse(run.answers[race + n + 1])["value"];
  ASSERT_TRUE(result == "Win" || result == "Failed") << result;
  EXPECT_EQ(json::parse(run.answers[race + n + 3])["value"], result == "Win" ? 340 : 40);
  EXPECT_EQ(Slice(run, replay + 1, n), Slice(run, race + 1, n)) << track;
  // The replay's result landed in a copy of the saved game, which it dropped at the end.
  const std::size_t after = replay + 1 + n + 3;
  EXPECT_EQ(json::parse(run.answers[after])["value"], "Seen");
  EXPECT_EQ(run.answers[after + 1], run.answers[race + 2 + n]);
  EXPECT_EQ(json::parse(run.answers[after + 2])["value"], 77);
  EXPECT_EQ(json::parse(run.answers[replay - 2])["self"], true);
  EXPECT_EQ(json::parse(run.answers[replay - 1])["self"], true);
  EXPECT_EQ(json::parse(run.answers[after - 2])["self"], false) << "the replay did not end";

  const fs::path file = folder / "replays" / "last.cwreplay";
  ASSERT_TRUE(fs::exists(file));
  fs::path copy = folder / "kept.cwreplay";
  fs::copy_file(file, copy);
  std::vector<std::string> again =
      Join({{kUntilFinish}, standing, {R"({"cmd":"load","scene":"Splash"})"}, kStored});
  DriveRun played = Drive(again, folder.path(), "--headless --replay '" + copy.string() + "'");
  ExpectAllOk(played, again);
  // The race's load ran one frame of the track before the wait began.
  EXPECT_EQ(json::parse(played.answers[0])["frames"].get<int>(),
            json::parse(run.answers[race])["frames"].get<int>() + 1);
  EXPECT_EQ(Slice(played, 1, n), Slice(run, race + 1, n));
  EXPECT_EQ(json::parse(played.answers[2 + n])["value"], "Seen");
  EXPECT_EQ(json::parse(played.answers[4 + n])["value"], 77);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, ReplayDrive,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

// A player at the keys on a first race: the instructions closed with a tap, throttle,
// steering by keys and by a stick, a tilt, a pause with Escape and a tap on Resume. The replay
// plays the same taps into the same screens (the copy of the saved game has not seen the
// instructions either) and the car is where it was, frame for frame.
TEST(ReplayDriveKeys, AReplayOfAKeyboardRaceTakesTheCarToTheSamePlaces) {
  TempFolder folder{"cw-replay-keys"};
  const std::vector<std::string> standing = Standing();
  const std::vector<std::string> driving = {
      R"({"cmd":"until","path":"Canvas/Instructions","active":true,"timeout":10})",
      R"({"cmd":"tap","x":640,"y":592})",
      R"({"cmd":"until","path":"IntroRig/IntroCamera","active":false,"timeout":10})",
      R"({"cmd":"key","name":"Up","down":true})",
      R"({"cmd":"step","frames":150})",
      R"({"cmd":"key","name":"Left","down":true})",
      R"({"cmd":"step","frames":40})",
      R"({"cmd":"key","name":"Left","down":false})",
      R"({"cmd":"axis","name":"Horizontal","value":0.6})",
      R"({"cmd":"tilt","x":0.3,"y":0.1,"z":-0.9})",
      R"({"cmd":"step","frames":50})",
      R"({"cmd":"axis","name":"Horizontal","value":null})",
      R"({"cmd":"key","name":"Escape","down":true})",
      R"({"cmd":"step","frames":2})",
      R"({"cmd":"key","name":"Escape","down":false})",
      R"({"cmd":"step","frames":30})",
      R"({"cmd":"tap","x":640,"y":342})",
      R"({"cmd":"step","frames":90})",
  };
  std::vector<std::string> script =
      Join({{R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})",
             R"({"cmd":"static.set","name":"CarActivator.EnemyIndex","value":1})",
             R"({"cmd":"load","scene":"Level"})"},
            driving,
            {R"({"cmd":"scene"})"},
            standing,
            {R"({"cmd":"activate","path":"Canvas/Finish","value":true})",
             R"({"cmd":"click","path":"Canvas/Finish/Replay"})", R"({"cmd":"step","frames":1})",
             R"({"cmd":"until","path":"Replay/Badge","active":false,"timeout":60})"},
            standing,
            {R"({"cmd":"load","scene":"Splash"})",
             R"({"cmd":"pref.get","key":"InstructionShown","kind":"string"})"}});
  DriveRun run = Drive(script, folder.path(), "--headless --seed 3 --scene Logo");
  ExpectAllOk(run, script);
  const std::size_t race = 3 + driving.size() + 1, n = standing.size();
  ASSERT_EQ(json::parse(run.answers[race - 1])["value"], "Level");
  int frames = 1;  // the load's own; a tap runs two, a press and a release
  for (std::size_t i = 3; i < race - 1; ++i) {
    json answer = json::parse(run.answers[i]);
    if (answer.contains("frames")) frames += answer["frames"].get<int>();
    if (script[i].find(R"("tap")") != std::string::npos) frames += 2;
  }
  EXPECT_EQ(json::parse(run.answers[race + n + 3])["frames"], frames);
  EXPECT_EQ(Slice(run, race + n + 4, n), Slice(run, race, n));
  // The car went somewhere: the keys drove it.
  EXPECT_NE(json::parse(run.answers[race + 6])["value"][2],
            json::parse(run.answers[race + 7])["value"][2]);
  EXPECT_EQ(json::parse(run.answers.back())["value"], "Done");
}

// A race recorded in the window plays back headless to the same places: what is drawn
// decides nothing.
TEST(ReplayDriveWindow, ARaceRecordedInTheWindowReplaysTheSameHeadless) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the window half needs xvfb-run";
  TempFolder folder{"cw-replay-window"};
  const std::vector<std::string> standing = Standing();
  std::vector<std::string> script =
      Join({{R"({"cmd":"pref.set","key":"InstructionShown","kind":"string","value":"Done"})",
             R"({"cmd":"static.set","name":"GameManager.GameType","value":"Mission"})",
             R"({"cmd":"load","scene":"Level"})",
             R"({"cmd":"until","path":"IntroRig/IntroCamera","active":false,"timeout":10})",
             R"({"cmd":"key","name":"Up","down":true})", R"({"cmd":"step","frames":200})",
             R"({"cmd":"key","name":"Right","down":true})", R"({"cmd":"step","frames":30})",
             R"({"cmd":"key","name":"Right","down":false})", R"({"cmd":"step","frames":60})"},
            standing,
            {R"({"cmd":"load","scene":"Splash"})"}});
  // A small window draws quickly; the headless replay takes the size the race had.
  DriveRun shown = Drive(script, folder.path(), "--seed 9 --scene Logo --width 320 --height 200");
  ExpectAllOk(shown, script);
  fs::path copy = folder / "window.cwreplay";
  fs::copy_file(folder / "replays" / "last.cwreplay", copy);
  std::vector<std::string> again =
      Join({{R"({"cmd":"until","path":"Replay/Badge","active":false,"timeout":60})"}, standing});
  DriveRun unseen = Drive(again, folder.path(), "--headless --replay '" + copy.string() + "'");
  ExpectAllOk(unseen, again);
  EXPECT_EQ(Slice(unseen, 1, standing.size()), Slice(shown, 10, standing.size()));
}

cw::ReplayData SmallReplay(const std::string& version, const std::string& scene) {
  cw::ReplayData r;
  r.gameVersion = version;
  r.scene = scene;
  r.randomState = cw::Random::SaveState();
  r.frames.resize(3);
  return r;
}

// A file the game refuses is refused before anything is opened: the program says why on its
// standard error and stops, and the data folder stays as it was.
TEST(ReplayDriveRefusal, AReplayFileTheGameCannotPlayChangesNothing) {
  TempFolder folder{"cw-replay-refused"};
  const std::string good = cw::ReplayFile::Write(SmallReplay(cw::kGameVersion, "Level"));
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
    bool storeOpened;  // refused only once the track was looked for
  } cases[] = {
      {"garbage", "just some words\n", "not a replay file of this game", false},
      {"another version", cw::ReplayFile::Write(SmallReplay("0.0.1", "Level")), "version 0.0.1",
       false},
      {"cut short", good.substr(0, good.size() / 2), "cut short", false},
      {"damaged", good.substr(0, good.size() - 3) + "zzz", "damaged", false},
      {"no such track", cw::ReplayFile::Write(SmallReplay(cw::kGameVersion, "Nowhere")),
       "no track Nowhere", true},
      {"not a track", cw::ReplayFile::Write(SmallReplay(cw::kGameVersion, "Splash")),
       "not a race track", true},
  };
  for (const Case& c : cases) {
    TempFolder data{"cw-replay-refused-data"};
    fs::path file = folder / (std::string(c.what) + ".cwreplay");
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::vector<std::string> script = {R"({"cmd":"scene"})"};
    DriveRun run = Drive(script, data.path(), "--headless --replay '" + file.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << c.what;
    std::ifstream errors(data / "stderr.txt");
    std::string said((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("replay refused: "), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    EXPECT_FALSE(fs::exists(data / "replays")) << c.what;
    if (!c.storeOpened) {
      EXPECT_FALSE(fs::exists(data.File())) << c.what << ": the saved game was opened";
    }
  }
  TempFolder data{"cw-replay-missing"};
  DriveRun missing = Drive({R"({"cmd":"scene"})"}, data.path(),
                           "--headless --replay '" + (folder / "none.cwreplay").string() + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_FALSE(fs::exists(data.File()));

  // Not a file at all: opening a pipe would wait for a writer until a signal came.
  fs::path pipe = folder / "pipe.cwreplay";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& odd : {pipe, folder / "a folder.cwreplay"}) {
    fs::create_directories(folder / "a folder.cwreplay");
    TempFolder oddData{"cw-replay-odd"};
    DriveRun run =
        Drive({R"({"cmd":"scene"})"}, oddData.path(), "--headless --replay '" + odd.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << odd;
    std::ifstream errors(oddData / "stderr.txt");
    std::string said((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("replay refused: " + odd.string() + " is not a regular file"),
              std::string::npos)
        << said;
  }
}

// When the race's replay cannot be kept (a folder stands where the file goes), Replay says
// so on the finish screen, which stays, and the race's result stands.
TEST(ReplayDriveRefusal, TheFinishScreenSaysWhyItCannotReplay) {
  TempFolder folder{"cw-replay-blocked"};
  fs::create_directories(folder / "replays" / "last.cwreplay" / "in the way");
  std::vector<std::string> script = Join(
      {RaceOn("Level"),
       {kUntilFinish, R"({"cmd":"pref.get","key":"Money","kind":"int"})",
        R"({"cmd":"click","path":"Canvas/Finish/Replay"})", R"({"cmd":"step","frames":3})",
        R"({"cmd":"active","path":"Canvas/Finish"})", R"({"cmd":"active","path":"Replay/Badge"})",
        Get("Canvas/Finish/ReplayMessage", "Label", "text"),
        R"({"cmd":"active","path":"Canvas/Finish/ReplayMessage"})",
        R"({"cmd":"pref.get","key":"Money","kind":"int"})"}});
  DriveRun run = Drive(script, folder.path(), "--headless --seed 11 --autopilot --scene Logo");
  ExpectAllOk(run, script);
  const std::size_t at = RaceOn("Level").size() + 4;
  EXPECT_EQ(json::parse(run.answers[at])["self"], true);
  EXPECT_EQ(json::parse(run.answers[at + 1])["self"], false);
  std::string said = json::parse(run.answers[at + 2])["value"];
  EXPECT_NE(said.find("replay refused: "), std::string::npos) << said;
  EXPECT_EQ(json::parse(run.answers[at + 3])["self"], true);
  // What the race paid, and no more.
  EXPECT_EQ(json::parse(run.answers[at + 4])["value"], json::parse(run.answers[at - 3])["value"]);
  EXPECT_TRUE(fs::is_directory(folder / "replays" / "last.cwreplay"));
}

}  // namespace
