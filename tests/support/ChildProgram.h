#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace cw::test_support {

// A guard against a program that hangs, not a measure of speed: generous even under the
// sanitizers on a loaded machine.
constexpr int kHangGuardMs = 120000;

// The real program as a child process, with its three standard streams on pipes, so that a
// test can wait for each answer before it writes the next command.
class ChildProgram {
 public:
  // `environment` entries replace the inherited ones; an empty value removes the variable.
  ChildProgram(const std::vector<std::string>& arguments,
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

  ~ChildProgram() {
    CloseInput();
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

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

  nlohmann::json Ask(const std::string& line) {
    Send(line);
    std::optional<std::string> answer = ReadAnswer();
    return answer ? nlohmann::json::parse(*answer, nullptr, false) : nlohmann::json();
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

}  // namespace cw::test_support
