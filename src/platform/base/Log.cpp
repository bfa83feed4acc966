/*
 * Keeps the latest log lines in memory, under one mutex, and copies them to stderr while echo is
 * on. Every line has a number that is never reused: first belongs to the oldest line kept, and
 * first plus the size is the next to come. Readers hold on to such a number and pass it to Since()
 * or Count() to get what came later.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <deque>

namespace cw {
namespace {

constexpr std::size_t kRingSize = 4096;

struct Ring {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::size_t first = 0;  // number of the oldest line kept
  bool echo = true;
};

Ring& TheRing() {
  static Ring ring;
  return ring;
}

}  // namespace

const char* LogPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info]";
    case LogLevel::Warning:
      return "[warn]";
    case LogLevel::Error:
      return "[error]";
  }
  return "[info]";
}

void Log::Write(LogLevel level, const std::string& text) {
  Ring& ring = TheRing();
  std::lock_guard lock(ring.mutex);
  if (ring.echo) std::fprintf(stderr, "%s %s\n", LogPrefix(level), text.c_str());
  ring.lines.push_back({level, text});
  if (ring.lines.size() > kRingSize) {
    ring.lines.pop_front();
    ++ring.first;
  }
}

void Log::Info(const std::string& text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
  Write(LogLevel::Error, text);
}

std::vector<LogLine> Log::Since(std::size_t since, std::size_t* next) {
  Ring& ring = TheRing();
  std::lock_guard lock(ring.mutex);
  std::vector<LogLine> out;
  // Lines already dropped are skipped without notice; a number past the end gives an empty list.
  std::size_t start = since < ring.first ? ring.first : since;
  for (std::size_t n = start; n < ring.first + ring.lines.size(); ++n)
    out.push_back(ring.lines[n - ring.first]);
  if (next) *next = ring.first + ring.lines.size();
  return out;
}

std::size_t Log::NextLineNumber() {
  Ring& ring = TheRing();
  std::lock_guard lock(ring.mutex);
  return ring.first + ring.lines.size();
}

std::size_t Log::Count(const std::string& fragment, std::size_t since) {
  std::size_t n = 0;
  // Since() takes the lock and returns a copy; locking here as well would deadlock, as the mutex
  // is not recursive.
  for (const LogLine& line : Since(since))
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void Log::SetEchoToStderr(bool echo) {
  Ring& ring = TheRing();
  std::lock_guard lock(ring.mutex);
  ring.echo = echo;
}

void Log::Clear() {
  Ring& ring = TheRing();
  std::lock_guard lock(ring.mutex);
  // Moves the numbering on as if the lines had been dropped, so numbers held by readers stay
  // valid.
  ring.first += ring.lines.size();
  ring.lines.clear();
}

}  // namespace cw
