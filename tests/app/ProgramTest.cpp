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

#include "platform/SettingsStore.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFixtures = CW_TEST_FIXTURES "/driver";

// A guard against a program that hangs, not a measure of speed: generous even under the
// sanitizers on a loaded machine.
constexpr int kHangGuardMs = 120000;

// The real program as a child process, with its three standard streams on pipes, so that a
// test can wait for each answer before it writes the next command.
class Program {
 public:
  // `environment` entries replace the inherited ones; an empty value removes the variable.
  Program(const std::vector<std::string>& arguments,
          const std::map<std::string, std::string>& environment = {}) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      return;
    // Everything exec needs is built before fork, so the child calls only what is safe there.
    std::vector<std::string> argStore{CW_GAME_BINARY};
    argStore.insert(argStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      if (!environment.count(name)) envStore.push_back(entry);
    }
    for (const auto& [name, value] : environment)
      if (!value.empty()) envStore.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }

  ~Program() {
    CloseInput();
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  void Send(const std::string& line) {
    std::string text = line + "\n";
    ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // The next answer line; nothing once the program has closed its output.
  std::optional<std::string> ReadAnswer() {
    while (true) {
      if (auto nl = outText_.find('\n'); nl != std::string::npos) {
        std::string line = outText_.substr(0, nl);
        outText_.erase(0, nl + 1);
        return line;
      }
      if (out_ < 0 || !Pump()) return std::nullopt;
    }
  }

  json Ask(const std::string& line) {
    Send(line);
    std::optional<std::string> answer = ReadAnswer();
    return answer ? json::parse(*answer, nullptr, false) : json();
  }

  // Reads standard error until it holds the fragment.
  bool WaitForLog(const std::string& fragment) {
    while (errText_.find(fragment) == std::string::npos)
      if (!Pump()) return false;
    return true;
  }

  // Reads both outputs to their end and returns the exit code (-1 for death by a signal, or
  // for a program that had to be killed because it never ended). Leaving the input open shows
  // whether the program ends by itself rather than at the end of its input.
  int Wait(bool closeInput = true) {
    if (closeInput) CloseInput();
    while (Pump()) {
    }
    if (hung_) kill(pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& errors() const { return errText_; }
  const std::string& unreadOutput() const { return outText_; }

 private:
  // Takes in whatever either output has; false when both are closed or the guard expired.
  bool Pump() {
    std::vector<pollfd> fds;
    if (out_ >= 0) fds.push_back({out_, POLLIN, 0});
    if (err_ >= 0) fds.push_back({err_, POLLIN, 0});
    if (fds.empty()) return false;
    if (poll(fds.data(), fds.size(), kHangGuardMs) <= 0) {
      ADD_FAILURE() << "the program stopped answering";
      hung_ = true;
      return false;
    }
    for (const pollfd& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(p.fd, buffer, sizeof buffer);
      bool isOut = p.fd == out_;
      if (n <= 0) {
        close(p.fd);
        (isOut ? out_ : err_) = -1;
      } else {
        (isOut ? outText_ : errText_).append(buffer, static_cast<std::size_t>(n));
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool waited_ = false;
  bool hung_ = false;
  std::string outText_, errText_;
};

using TempFolder = cw::test_support::TempFolder;

std::vector<std::string> DriveArguments(const TempFolder& data, const std::string& scene) {
  return {"--drive", "--headless", "--data", data.str(), "--assets", kFixtures, "--scene", scene};
}

std::size_t CountLines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// ------------------------------------------------------------------ driving the program

TEST(Program, DrivenThroughPipesAnswersEachCommandBeforeTheNextIsWritten) {
  TempFolder data;
  {
    Program game(DriveArguments(data, "Start"));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"value":"Start"})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"get","path":"Canvas/Title","component":"Label","field":"text"})"),
              json::parse(R"({"ok":true,"value":"Start line"})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"click","path":"Canvas/Go"})")["ok"], false);
    EXPECT_EQ(game.Ask(R"({"cmd":"activate","path":"Canvas/Go","value":true})"),
              json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"click","path":"Canvas/Go"})"), json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Laps","kind":"int","value":3})"),
              json::parse(R"({"ok":true})"));
    EXPECT_EQ(game.Ask(R"({"cmd":"quit"})"), json::parse(R"({"ok":true})"));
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
  const std::vector<std::string> cases[] = {
      {"--fly"}, {"--seed", "many"}, {"--headless", "--width"}};
  for (const auto& arguments : cases) {
    Program game(arguments);
    EXPECT_EQ(game.Wait(), 2) << arguments[0];
    EXPECT_EQ(game.errors().rfind("copperwave: ", 0), 0u) << game.errors();
    EXPECT_EQ(CountLines(game.errors()), 1u) << game.errors();
    EXPECT_EQ(game.unreadOutput(), "");
  }
}

TEST(Program, HelpPrintsTheUsageAndStartsNothing) {
  TempFolder data;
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
      ASSERT_TRUE(game.WaitForLog("running headless in real time")) << game.errors();
    }
    kill(game.pid(), c.signal);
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
  std::ofstream track(assets / "tracks" / "Long.json");
  track << R"({"scenery":[{"kind":"rock","every":8}],"centre":[)";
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
  Program game({"--drive", "--headless", "--data", data.str(), "--assets", assets.str(), "--assets",
                kFixtures, "--scene", "Start"});
  ASSERT_EQ(game.Ask(R"({"cmd":"pref.set","key":"Seen","kind":"int","value":1})")["ok"], true);
  game.Send(R"({"cmd":"load","scene":"Slow"})");
  // Well inside the build, which looks at no stop flag.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.Wait(/*closeInput=*/false), 0) << game.errors();
  // The load never answered: the watchdog ended the program halfway through it.
  EXPECT_EQ(game.unreadOutput(), "");
  EXPECT_NE(game.errors().find("after the stop signal"), std::string::npos) << game.errors();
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
    for (const char* folder : {"flag", "environment"}) {
      bool expected = std::string(folder) == c.expected;
      EXPECT_EQ(fs::exists(root / folder / "saves.db"), expected) << folder;
    }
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
  Program game({"--drive", "--data", data.str(), "--assets", kFixtures, "--scene", "Start"},
               {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_NE(game.errors().find("--headless"), std::string::npos) << game.errors();
  EXPECT_EQ(game.errors().find("AddressSanitizer"), std::string::npos) << game.errors();
}

TEST(Program, HeadlessRunsHaveNoScreenshots) {
  TempFolder data;
  Program game(
      {"--drive", "--headless", "--data", data.str(), "--assets", kFixtures, "--scene", "Start"});
  EXPECT_EQ(game.Ask(R"({"cmd":"screenshot","file":"shot.png"})")["ok"], false);
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
