#include "app/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/StopRequest.h"
#include "platform/store/SettingsStore.h"

namespace cw {

namespace {

// How often the watchdog looks at the flag: a signal handler may not wake a thread through a
// condition variable, and a look every few milliseconds costs nothing.
constexpr std::chrono::milliseconds kLookEvery{10};

void OnStopSignal(int) {
  StopRequest::Raise();
}

}  // namespace

StopSignals::StopSignals(std::chrono::milliseconds grace, int exitCode, int lostExitCode)
    : grace_(grace), exitCode_(exitCode), lostExitCode_(lostExitCode) {
  StopRequest::Clear();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &oldInt_);
  sigaction(SIGTERM, &action, &oldTerm_);
  // A reader that goes away must not kill the program before it commits the store.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe_);

  // The watchdog is born with the stop signals blocked, so they go to the threads that read
  // input and run frames, where they interrupt a blocked read.
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  watchdog_ = std::thread([this] { Watch(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

StopSignals::~StopSignals() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
  watchdog_.join();
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGPIPE, &oldPipe_, nullptr);
}

void StopSignals::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!ended_.wait_for(lock, kLookEvery, [this] { return done_ || StopRequest::Raised(); })) {
  }
  if (done_) return;
  if (ended_.wait_for(lock, grace_, [this] { return done_; })) return;
  // Only what is safe however the other threads stand: a look at an atomic count, one write,
  // then _exit.
  std::size_t unsaved = SettingsStore::UnsavedAnywhere();
  std::string line = "copperwave: still busy " + std::to_string(grace_.count()) +
                     " ms after the stop signal; ending now with the store as last committed";
  if (unsaved > 0)
    line += ", losing " + std::to_string(unsaved) + (unsaved == 1 ? " change" : " changes") +
            " not saved";
  line += "\n";
  ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  (void)written;
  _exit(unsaved > 0 ? lostExitCode_ : exitCode_);
}

}  // namespace cw
