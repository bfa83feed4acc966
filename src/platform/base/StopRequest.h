#pragma once

#include <atomic>

namespace cw {

// The process-wide "stop as soon as you can", raised by the program's SIGINT and SIGTERM
// handler. Loops that can run long (the engine's frame runs, the driver's waits, the real-time
// loop) look at it each turn and end early; work that cannot look is cut short by the
// program's stop watchdog instead (docs/engine-reference.md, "Exit").
class StopRequest {
 public:
  // Safe to call from a signal handler.
  static void Raise() noexcept { Flag().store(true); }
  static bool Raised() noexcept { return Flag().load(); }
  static void Clear() noexcept { Flag().store(false); }
  static std::atomic<bool>& Flag() noexcept;
};

}  // namespace cw
