#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"

#include "support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerFrame = 20;
// A guard against a writer that hangs, not a measure of its speed.
constexpr int kNoProgressTimeoutMs = 20000;

using TempFolder = cw::test_support::TempFolder;

// The writer process and the read end of its stdout. Whatever way the test leaves, the
// process does not outlive it.
class Writer {
 public:
  Writer(const std::string& path, int keysPerFrame) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string keys = std::to_string(keysPerFrame);
    std::vector<char*> argv = {const_cast<char*>(CW_STORE_WRITER_BINARY),
                               const_cast<char*>(path.c_str()), keys.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads until the writer has reported `frame` (or, with frame 0, until its output ends).
  // False when the output ends first or nothing arrives for the guard's time.
  bool ReadUntil(int frame) {
    while (frame == 0 || last_ < frame) {
      pollfd ready = {out_, POLLIN, 0};
      if (poll(&ready, 1, kNoProgressTimeoutMs) <= 0) return false;
      char chunk[4096];
      ssize_t got = read(out_, chunk, sizeof chunk);
      if (got <= 0) return frame == 0;
      partial_.append(chunk, static_cast<std::size_t>(got));
      for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        int reported = 0;
        std::from_chars(partial_.data(), partial_.data() + end, reported);
        last_ = std::max(last_, reported);
        partial_.erase(0, end + 1);
      }
    }
    return true;
  }

  // Returns the wait status.
  int Kill() {
    int status = 0;
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    return status;
  }

  int lastReported() const { return last_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string partial_;
  int last_ = 0;
};

std::vector<std::string> ErrorLinesSince(std::size_t mark) {
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Since(mark))
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  return errors;
}

struct FramesOnDisk {
  std::map<int, int> keysPerFrame;
  std::vector<std::string> strangers;  // keys the writer never writes, or wrong values
};

FramesOnDisk ReadFrames(const SettingsStore& store) {
  FramesOnDisk found;
  for (const SettingsStore::Entry& entry : store.Dump()) {
    if (entry.key == "lastFrame") continue;
    int frame = 0;
    int key = -1;
    const char* text = entry.key.c_str();
    const char* end = text + entry.key.size();
    auto parsed = std::from_chars(text + 1, end, frame);
    bool wellFormed = entry.key.starts_with("f") && parsed.ec == std::errc() &&
                      std::string_view(parsed.ptr, 2) == "_k" &&
                      std::from_chars(parsed.ptr + 2, end, key).ptr == end;
    if (!wellFormed || entry.kind != SettingsStore::Kind::Int || entry.intValue != frame ||
        key < 0 || key >= kKeysPerFrame) {
      found.strangers.push_back(entry.key);
      continue;
    }
    ++found.keysPerFrame[frame];
  }
  return found;
}

struct KillCase {
  const char* name;
  int afterFrames;  // 0: a random frame
  bool pause;       // wait a random while after the report, so the kill lands anywhere in a frame
};

TEST(StoreKill, KilledWriterLeavesWholeFramesOnly) {
  // Killing right on a report mostly hits the writer before the next frame's first write; the
  // pauses are what land kills in the middle of a commit.
  const KillCase cases[] = {
      {"on the report of frame 50", 50, false}, {"soon after frame 200", 200, true},
      {"soon after frame 500", 500, true},      {"at a random moment", 0, true},
      {"at another random moment", 0, true},
  };
  std::random_device entropy;
  for (const KillCase& c : cases) {
    unsigned seed = entropy();
    std::mt19937 random(seed);
    int afterFrames =
        c.afterFrames > 0 ? c.afterFrames : std::uniform_int_distribution(1, 400)(random);
    int pauseMicros = c.pause ? std::uniform_int_distribution(0, 3000)(random) : 0;
    SCOPED_TRACE(std::string(c.name) + ": frame " + std::to_string(afterFrames) + ", pause " +
                 std::to_string(pauseMicros) + " us");

    TempFolder folder;
    std::string file = SettingsStore::FileIn(folder.path().string());
    Writer writer(file, kKeysPerFrame);
    ASSERT_TRUE(writer.started());
    ASSERT_TRUE(writer.ReadUntil(afterFrames))
        << "the writer stopped or stalled after frame " << writer.lastReported();
    if (pauseMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros));
    int status = writer.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;
    // Frames it reported between our last read and the kill count as reported too.
    ASSERT_TRUE(writer.ReadUntil(0));
    int lastReported = writer.lastReported();

    std::size_t mark = Log::NextLineNumber();
    auto store = SettingsStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(ErrorLinesSince(mark).empty()) << "a killed writer's file was taken as damaged";
    for (const auto& item : fs::directory_iterator(folder.path()))
      EXPECT_EQ(item.path().filename().string().find(".corrupt-"), std::string::npos);

    FramesOnDisk frames = ReadFrames(*store);
    EXPECT_TRUE(frames.strangers.empty()) << frames.strangers.size() << " unexpected entries";
    std::vector<int> halfFrames;
    for (const auto& [frame, keys] : frames.keysPerFrame)
      if (keys != kKeysPerFrame) halfFrames.push_back(frame);
    EXPECT_TRUE(halfFrames.empty()) << halfFrames.size() << " frames written in part, first "
                                    << (halfFrames.empty() ? 0 : halfFrames.front());

    int highest = frames.keysPerFrame.empty() ? 0 : frames.keysPerFrame.rbegin()->first;
    EXPECT_EQ(frames.keysPerFrame.size(), static_cast<std::size_t>(highest))
        << "frames missing below frame " << highest;
    EXPECT_GE(highest, lastReported);
    EXPECT_EQ(store->GetInt("lastFrame"), highest);
  }
}

}  // namespace
}  // namespace cw
