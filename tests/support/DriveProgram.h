#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace cw::test_support
