/*
 * Runs the real game program as a child process and checks, from outside, its answers on the
 * command pipe, its exit codes, its error text and what it leaves on disk. A test builds an
 * argument list, starts the child, exchanges JSON lines with it through Ask or Send, then calls
 * Wait before judging the end of the run. The expected codes are 0 for an ordinary end or a stop
 * signal, 1 for a start that fails and 2 for arguments that cannot be read. Runs share state only
 * through the data folder, so cases that store something get a temporary folder of their own.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"
#include "support/ChildProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// CW_TEST_FIXTURES has to expand to a string literal, because the path is made by joining adjacent
// literals at compile time.
const std::string kFixtures = CW_TEST_FIXTURES "/driver";

using Program = cw::test_support::ChildProgram;

using TempFolder = cw::test_support::TempFolder;

// Names the data folder by flag, which wins over COPPERWAVE_DATA, so a driven run stays off the
// saves of whoever runs the tests.
std::vector<std::string> DriveArguments(const TempFolder& data, const std::string& scene) {
  return {"--drive", "--headless", "--data", data.str(), "--assets", kFixtures, "--scene", scene};
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and "a" gives 0, so a count of one
// requires the line to be terminated.
std::size_t CountLines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// ------------------------------------------------------------------ driving the program

TEST(Program, DrivenThroughPipesAnswersEachCommandBeforeTheNextIsWritten) {
  // Declared outside the block so the folder outlives the first program and the second can open
  // the same store.
  TempFolder data;
  {
    Program game(DriveArguments(data, "Start"));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"value":"Start"})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"get","path":"Canvas/Title","component":"Label","field":"text"})"),
              json::parse(R"({"ok":true,"value":"Start line"})"));
    // The same click is refused, then accepted once Go is activated, which shows that a command
    // has taken full effect before the next is handled.
    EXPECT_EQ(game.Ask(R"({"cmd":"click","path":"Canvas/Go"})")["ok"], false);
    EXPECT_EQ(game.Ask(R"({"cmd":"activate","path":"Canvas/Go","value":true})"),
              json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"click","path":"Canvas/Go"})"), json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Laps","kind":"int","value":3})"),
              json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"quit"})"), json::parse(R"({"ok":true})"));
    // No value means the output has ended: nothing follows the answer to quit.
    EXPECT_EQ(game.ReadAnswer(), std::nullopt);
    EXPECT_EQ(game.Wait(), 0) << game.errors();
  }
  // The next run finds what the last one wrote; this one ends with its input, not with quit.
  Program again(DriveArguments(data, "Start"));
  EXPECT_EQ(again.Ask(R"({"cmd":"pref.get","key":"Laps","kind":"int"})"),
            json::parse(R"({"ok":true,"value":3,"present":true})"));
  EXPECT_EQ(again.Wait(), 0) << again.errors();
}

TEST(Program, FirstSceneThatFailsToLoadEndsTheProgramWithItsError) {
  struct Case {
    const char* scene;
    const char* fragment;
  };
  const Case cases[] = {
      {"Broken", "NoSuchWidget"},
      {"Nowhere", "Nowhere"},
  };
  // The command is sent without waiting for an answer, since none may come; the empty unread
  // output then proves that the driver never got to it.
  for (const Case& c : cases) {
    TempFolder data;
    Program game(DriveArguments(data, c.scene));
    game.Send(R"({"cmd":"scene"})");
    EXPECT_EQ(game.Wait(), 1) << c.scene;
    EXPECT_NE(game.errors().find(c.fragment), std::string::npos) << game.errors();
    EXPECT_EQ(game.unreadOutput(), "") << c.scene;
  }
}

TEST(Program, BadArgumentsEndTheProgramWithOneLineAndCodeTwo) {
  // An unknown flag, a value that is not a number, and an option at the end of the line with its
  // value missing.
  const std::vector<std::string> cases[] = {
      {"--fly"}, {"--seed", "many"}, {"--headless", "--width"}};
  for (const auto& arguments : cases) {
    Program game(arguments);
    EXPECT_EQ(game.Wait(), 2) << arguments[0];
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(game.errors().rfind("copperwave: ", 0), 0u) << game.errors();
    EXPECT_EQ(CountLines(game.errors()), 1u) << game.errors();
    EXPECT_EQ(game.unreadOutput(), "");
  }
}

TEST(Program, HelpPrintsTheUsageAndStartsNothing) {
  TempFolder data;
  // The data folder is named so that a store made by mistake would turn up where the last check
  // looks.
  Program game({"--help", "--data", data.str()});
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_EQ(game.unreadOutput().rfind("usage: copperwave", 0), 0u) << game.unreadOutput();
  EXPECT_FALSE(fs::exists(data / "saves.db"));
}

// ------------------------------------------------------------------ ending and folders

TEST(Program, StopSignalsEndTheRunWithTheStoreCommitted) {
  struct Case {
    bool drive;
    int signal;
  };
  const Case cases[] = {{false, SIGTERM}, {false, SIGINT}, {true, SIGTERM}};
  for (const Case& c : cases) {
    TempFolder data;
    std::vector<std::string> arguments = {"--headless", "--data",  data.str(), "--assets",
                                          kFixtures,    "--scene", "Start"};
    if (c.drive) arguments.push_back("--drive");
    Program game(arguments);
    if (c.drive) {
      // Answered, so the driver is now blocked reading its next command.
      ASSERT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Seen","kind":"int","value":1})")["ok"], true);
    } else {
      // A signal sent before the program is up could meet the system's default action, which kills
      // the process instead of letting it exit with 0.
      ASSERT_TRUE(game.WaitForLog("running headless in real time")) << game.errors();
    }
    kill(game.pid(), c.signal);
    // Input stays open here, so the end of the run can only come from the signal and not from the
    // end of the commands.
    EXPECT_EQ(game.Wait(/*closeInput=*/false), 0)
        << "signal " << c.signal << (c.drive ? " driven" : "") << "\n"
        << game.errors();
    EXPECT_TRUE(fs::exists(data / "saves.db"));
  }
}

// A scene of two hundred objects that each build the game's Meadow track when they wake: an
// ordinary scene file whose loading takes far longer than the program may take to stop.
// One track at the far end of the limits (a lap of 18.8 km on 2,000 points, a rock every 8 m
// on both sides) builds for seconds in the sanitizer build: a long frame, and still a scene
// the loader takes.
void WriteSlowScene(const TempFolder& assets) {
  fs::create_directories(assets / "scenes");
  fs::create_directories(assets / "tracks");
  // The stream closes when the function returns, so the track is complete on disk before a child
  // is started.
  std::ofstream track(assets / "tracks" / "Long.json");
  track << R"({"scenery":[{"kind":"rock","every":8}],"centre":[)";
  // Points on a circle of radius 3000, about 9.4 m apart; i = 500 gives roughly (0, 0, 3000). The
  // last point, i = 1999, stops one step short of the first, so no point is repeated.
  for (int i = 0; i < 2000; ++i) {
    double turn = 2.0 * std::numbers::pi * i / 2000.0;
    track << (i ? "," : "") << "[" << 3000.0 * std::cos(turn) << ",0," << 3000.0 * std::sin(turn)
          << "]";
  }
  track << "]}";
  std::ofstream(assets / "scenes" / "Slow.json")
      << R"({"objects":[{"name":"Track","components":[{"type":"TrackBuilder","track":"Long"}]}]})";
}

TEST(Program, AStopSignalEndsTheRunEvenInTheMiddleOfALongFrame) {
  TempFolder data, assets;
  WriteSlowScene(assets);
  // Two asset folders are given because Start comes from the fixtures and Slow from the temporary
  // one.
  Program game({"--drive", "--headless", "--data", data.str(), "--assets", assets.str(), "--assets",
                kFixtures, "--scene", "Start"});
  // Waiting for this answer puts the write before the long load, so there is a value to look for
  // afterwards.
  ASSERT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Seen","kind":"int","value":1})")["ok"], true);
  game.Send(R"({"cmd":"load","scene":"Slow"})");
  // Well inside the build, which looks at no stop flag.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.Wait(/*closeInput=*/false), 0) << game.errors();
  // The load never answered: the watchdog ended the program halfway through it.
  EXPECT_EQ(game.unreadOutput(), "");
  EXPECT_NE(game.errors().find("after the stop signal"), std::string::npos) << game.errors();
  // Opened only after Wait, when the child no longer runs, to read back what was set before the
  // load began.
  std::unique_ptr<cw::SettingsStore> store = cw::SettingsStore::Open(data.File());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Seen"), 1);
}

TEST(Program, DataFolderComesFromTheFlagBeforeTheEnvironment) {
  struct Case {
    bool flag;
    bool environment;
    const char* expected;  // the folder that gets the store
  };
  // With both given the flag must win; with the flag absent the environment decides.
  const Case cases[] = {{true, true, "flag"}, {false, true, "environment"}};
  for (const Case& c : cases) {
    TempFolder root;
    std::vector<std::string> arguments = {"--drive", "--headless", "--assets",
                                          kFixtures, "--scene",    "Start"};
    if (c.flag) {
      arguments.push_back("--data");
      arguments.push_back((root / "flag").string());
    }
    std::map<std::string, std::string> environment;
    if (c.environment) environment["COPPERWAVE_DATA"] = (root / "environment").string();
    Program game(arguments, environment);
    EXPECT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Laps","kind":"int","value":2})")["ok"], true);
    EXPECT_EQ(game.Wait(), 0) << game.errors();
    // Both folders are checked, so a store written to the right place and also to the other one
    // still fails. The test creates neither folder; the program has to.
    for (const char* folder : {"flag", "environment"}) {
      bool expected = std::string(folder) == c.expected;
      EXPECT_EQ(fs::exists(root / folder / "saves.db"), expected) << folder;
    }
  }
}

TEST(Program, WithNowhereToSaveEveryAnswerSaysSoAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool dataUnderAFile;  // --data names a folder inside a plain file; else no folder at all
    const char* cause;
  };
  const Case cases[] = {
      {"no home and no data folder", false, "there is no data folder (HOME is not set"},
      {"a data folder that cannot be made", true, "cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    // No folder can be made beneath a plain file, whatever rights the tests run with.
    std::ofstream(root / "plain") << "x";
    std::vector<std::string> arguments = {"--drive", "--headless", "--assets",
                                          kFixtures, "--scene",    "Start"};
    if (c.dataUnderAFile) {
      arguments.push_back("--data");
      arguments.push_back((root / "plain" / "data").string());
    }
    // An empty HOME joined carelessly to a path could point at the root folder. The state before
    // the run is kept because such a file may already be there.
    bool topFileBefore = fs::exists("/saves.db");
    Program game(arguments, {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"COPPERWAVE_DATA", ""}});
    json answer = game.Ask(R"({"cmd":"pref.set","key":"Money","kind":"int","value":20})");
    // The command itself succeeds, as the value is held in memory; the trouble is reported beside
    // it under "store".
    EXPECT_EQ(answer["ok"], true);
    // Stops here if the report is absent, since the lines below read its members.
    ASSERT_TRUE(answer.contains("store")) << answer.dump();
    EXPECT_EQ(answer["store"]["saving"], false);
    EXPECT_NE(answer["store"]["cause"].get<std::string>().find(c.cause), std::string::npos)
        << answer.dump();
    // One pref.set so far, hence one unsaved change.
    EXPECT_EQ(answer["store"]["unsaved"], 1);
    EXPECT_EQ(game.Ask(R"({"cmd":"pref.get","key":"Money","kind":"int"})")["value"], 20);
    // The run was told from the start that it saves nothing; it ends as any other.
    EXPECT_EQ(game.Wait(), 0) << game.errors();
    EXPECT_NE(game.errors().find("progress cannot be saved"), std::string::npos) << game.errors();
    EXPECT_EQ(fs::exists("/saves.db"), topFileBefore);
  }
}

TEST(Program, AssetsFromTheEnvironmentReplaceTheBuiltInFolder) {
  TempFolder data;
  Program game({"--drive", "--headless", "--data", data.str(), "--scene", "Start"},
               {{"COPPERWAVE_ASSETS", kFixtures}});
  EXPECT_EQ(game.Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"value":"Start"})"));
  // The built-in logo scene is out of reach now.
  EXPECT_EQ(game.Ask(R"({"cmd":"load","scene":"Logo"})")["ok"], false);
  EXPECT_EQ(game.Wait(), 0) << game.errors();
}

TEST(Program, WithoutADisplayTheWindowModeSaysToRunHeadlessAndStops) {
  TempFolder data;
  // SDL_VIDEODRIVER is emptied along with the display names, so a driver chosen in the outer
  // environment, such as SDL's dummy one, cannot open a window after all.
  Program game({"--drive", "--data", data.str(), "--assets", kFixtures, "--scene", "Start"},
               {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_NE(game.errors().find("--headless"), std::string::npos) << game.errors();
  // In a sanitizer build the failed start must also clean up without a memory report.
  EXPECT_EQ(game.errors().find("AddressSanitizer"), std::string::npos) << game.errors();
}

TEST(Program, HeadlessRunsHaveNoScreenshots) {
  TempFolder data;
  Program game(
      {"--drive", "--headless", "--data", data.str(), "--assets", kFixtures, "--scene", "Start"});
  // The request is refused but does not end the run, which still exits with 0.
  EXPECT_EQ(game.Ask(R"({"cmd":"screenshot","file":"shot.png"})")["ok"], false);
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
