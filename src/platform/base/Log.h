#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace cw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// Every line goes to standard error and into a ring that tests and the driver read back.
// Lines are numbered from the start of the process so that a reader can ask for "since N"
// even after the ring has dropped older lines.
class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Lines numbered from `since` on (those still in the ring) and the number of the next line.
  static std::vector<LogLine> Since(std::size_t since, std::size_t* next = nullptr);
  static std::size_t NextLineNumber();
  // How many lines at or after `since` contain `fragment`; tests use it to count error lines.
  static std::size_t Count(const std::string& fragment, std::size_t since = 0);
  static void SetEchoToStderr(bool echo);
  static void Clear();
};

const char* LogPrefix(LogLevel level);

}  // namespace cw
