#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace cw::test_support {

// The answers of one run of the real program in drive mode, fed a whole script at once.
struct DriveRun {
  std::vector<std::string> answers;
  int exitCode = -1;
};

// Runs the game binary with --drive and the given flags on a script; the script and the
// program's standard error are kept in `data` (script.jsonl, stderr.txt).
inline DriveRun Drive(const std::vector<std::string>& commands, const std::filesystem::path& data,
                      const std::string& flags) {
  std::filesystem::path script = data / "script.jsonl";
  {
    std::ofstream out(script);
    for (const std::string& c : commands) out << c << "\n";
  }
  std::string line = std::string(CW_GAME_BINARY) + " --drive " + flags + " --data '" +
                     data.string() + "' < '" + script.string() + "' 2>'" +
                     (data / "stderr.txt").string() + "'";
  DriveRun run;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return run;
  char buffer[65536];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::string answer(buffer);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    run.answers.push_back(answer);
  }
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Scripts written in parts, in order.
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> script;
  for (const auto& part : parts) script.insert(script.end(), part.begin(), part.end());
  return script;
}

// What a fresh installation asks for on the main menu before anything else, answered as a
// player would at 1280 x 800: a tap on the name field, the name typed, a tap on OK. Four
// commands.
inline std::vector<std::string> EnterRacingName(const std::string& name) {
  return {R"({"cmd":"tap","x":640,"y":558})", R"({"cmd":"type","text":")" + name + R"("})",
          R"({"cmd":"step","frames":1})", R"({"cmd":"tap","x":640,"y":670})"};
}

}  // namespace cw::test_support
