#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cw {

// Catches SIGINT and SIGTERM for the length of a run and puts the old handlers back after it.
// A signal raises StopRequest, which the loops look at between frames, and wakes no read: the
// handlers are installed without SA_RESTART, so a driver blocked on its input ends at once.
//
// One frame can take long (a huge scene or track being built), and nothing inside it looks at
// the flag. A watchdog thread therefore ends the process with _exit when the run has not ended
// `grace` after the signal. It touches no game state: the store commits at the end of every
// frame and driver command, so the file already holds everything committed; the frame in
// progress is lost whole, as the store's all-or-nothing commits promise, and an interrupted
// commit is rolled back by SQLite's log when the game next opens the file. When changes had
// not reached the file yet (another program held its lock past the grace), the watchdog says
// how many and exits with `lostExitCode` instead.
class StopSignals {
 public:
  StopSignals(std::chrono::milliseconds grace, int exitCode, int lostExitCode);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void Watch();

  std::chrono::milliseconds grace_;
  int exitCode_;
  int lostExitCode_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watchdog_;
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  struct sigaction oldPipe_ {};
};

}  // namespace cw
