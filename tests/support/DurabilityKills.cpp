// Kills the store's writer (cw_store_writer) at random moments of its stream of frames, again
// and again, and after each kill opens what it left as the game would and counts what went
// wrong: frames it had reported committed that are gone, frames that landed in part, keys it
// never wrote, and files the store took for damaged. Prints one line of figures; exits 1 when
// any of them is not 0.
//
//   cw_durability_kills <writer> <scratch-folder> <kills> [seed]

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kKeysPerFrame = 20;

struct Figures {
  int kills = 0;
  int lostFrames = 0;
  int halfFrames = 0;
  int strangers = 0;
  int takenAsDamaged = 0;
  int stalls = 0;
};

// Starts the writer and returns its pid, with `out` the read end of its reports.
pid_t StartWriter(const std::string& writer, const std::string& file, int* out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string keys = std::to_string(kKeysPerFrame);
    execl(writer.c_str(), writer.c_str(), file.c_str(), keys.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  *out = fds[0];
  return pid;
}

// Reads reports until `frame` (0: until the output ends); returns the last one reported.
int ReadReports(int out, int frame, std::string* partial, int last, bool* stalled) {
  while (frame == 0 || last < frame) {
    pollfd ready = {out, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) {
      *stalled = true;
      return last;
    }
    char chunk[4096];
    ssize_t got = read(out, chunk, sizeof chunk);
    if (got <= 0) return last;
    partial->append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; (end = partial->find('\n')) != std::string::npos;) {
      int reported = 0;
      std::from_chars(partial->data(), partial->data() + end, reported);
      last = std::max(last, reported);
      partial->erase(0, end + 1);
    }
  }
  return last;
}

void Check(const std::string& file, int reported, Figures* f) {
  std::size_t mark = cw::Log::NextLineNumber();
  auto store = cw::SettingsStore::Open(file);
  for (const cw::LogLine& line : cw::Log::Since(mark))
    if (line.level == cw::LogLevel::Error) ++f->takenAsDamaged;
  if (!store) {
    f->lostFrames += reported;
    return;
  }
  std::map<int, int> keys;
  for (const cw::SettingsStore::Entry& e : store->Dump()) {
    if (e.key == "lastFrame") continue;
    int frame = 0;
    auto parsed = std::from_chars(e.key.data() + 1, e.key.data() + e.key.size(), frame);
    if (e.key[0] != 'f' || parsed.ec != std::errc() || e.intValue != frame) {
      ++f->strangers;
      continue;
    }
    ++keys[frame];
  }
  int highest = keys.empty() ? 0 : keys.rbegin()->first;
  for (const auto& [frame, count] : keys) f->halfFrames += count != kKeysPerFrame;
  for (int frame = 1; frame <= std::max(highest, reported); ++frame)
    f->lostFrames += keys.count(frame) == 0;
  if (store->GetInt("lastFrame") != highest) ++f->strangers;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: cw_durability_kills <writer> <scratch-folder> <kills> [seed]\n");
    return 2;
  }
  std::string writer = argv[1];
  fs::path scratch = argv[2];
  int kills = std::atoi(argv[3]);
  unsigned seed =
      argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : std::random_device{}();
  std::mt19937 random(seed);
  cw::Log::SetEchoToStderr(false);
  Figures f;
  for (int i = 0; i < kills; ++i) {
    fs::path folder = scratch / ("kill-" + std::to_string(i));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string file = cw::SettingsStore::FileIn(folder.string());
    int out = -1;
    pid_t pid = StartWriter(writer, file, &out);
    if (pid <= 0) return 2;
    int after = std::uniform_int_distribution(1, 400)(random);
    int pause = std::uniform_int_distribution(0, 3000)(random);
    std::string partial;
    bool stalled = false;
    int last = ReadReports(out, after, &partial, 0, &stalled);
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    last = ReadReports(out, 0, &partial, last, &stalled);
    close(out);
    f.stalls += stalled;
    if (WIFSIGNALED(status)) ++f.kills;
    Check(file, last, &f);
    fs::remove_all(folder);
  }
  std::printf(
      "kills %d, lost frames %d, half frames %d, strange keys %d, taken as damaged %d, "
      "stalls %d (seed %u)\n",
      f.kills, f.lostFrames, f.halfFrames, f.strangers, f.takenAsDamaged, f.stalls, seed);
  bool clean = f.kills == kills && f.lostFrames == 0 && f.halfFrames == 0 && f.strangers == 0 &&
               f.takenAsDamaged == 0 && f.stalls == 0;
  return clean ? 0 : 1;
}
