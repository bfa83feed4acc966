#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace cw::test_support {

// One run of the real program in drive mode, asked one command at a time: each answer is read
// before the next command is written, so a test can decide what to ask from what it saw (the
// labels a screen has, whether a step could go on). The program's standard error goes to
// `data`/stderr-<n>.txt.
class DriveSession {
 public:
  DriveSession(const std::filesystem::path& data, const std::vector<std::string>& flags) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    std::vector<std::string> args = {CW_GAME_BINARY, "--drive", "--data", data.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string err = FreeLogName(data);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
      posix_spawn_file_actions_addclose(&actions, fd);
    if (posix_spawn(&pid_, CW_GAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    stderrPath_ = err;
  }
  ~DriveSession() { Finish(); }
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;

  bool started() const { return pid_ > 0 && in_ && out_; }
  const std::string& stderrPath() const { return stderrPath_; }

  // The answer to one command; once the program has ended, an error answer saying so.
  nlohmann::json Ask(const std::string& command) {
    if (!started() || ended_) return Ended();
    if (std::fputs((command + "\n").c_str(), in_) < 0 || std::fflush(in_) != 0) return Ended();
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      line += buffer;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (line.empty()) return Ended();
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_discarded()) return {{"ok", false}, {"error", "not JSON: " + line}};
    return answer;
  }
  nlohmann::json Ask(const nlohmann::json& command) { return Ask(command.dump()); }

  // Ends the input (the program commits its store and leaves) and waits: the exit code, or -1
  // when it did not exit by itself.
  int Finish() {
    if (in_) {
      std::fclose(in_);
      in_ = nullptr;
    }
    if (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, 0) == pid_)
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    if (out_) {
      std::fclose(out_);
      out_ = nullptr;
    }
    return exitCode_;
  }

 private:
  nlohmann::json Ended() {
    ended_ = true;
    return {{"ok", false}, {"error", "the program has ended"}};
  }
  static std::string FreeLogName(const std::filesystem::path& data) {
    for (int n = 1;; ++n) {
      std::filesystem::path p = data / ("stderr-" + std::to_string(n) + ".txt");
      if (!std::filesystem::exists(p)) return p.string();
    }
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool ended_ = false;
  int exitCode_ = -1;
  std::string stderrPath_;
};

}  // namespace cw::test_support
