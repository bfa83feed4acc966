#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace cw {

class AsyncOperation;

// What a suspended routine waits for. The engine's scheduler reads it each frame.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, Until, Operation, Routine };
  Kind kind = Kind::None;
  double resumeAt = 0.0;             // Seconds: the game-clock mark
  std::uint64_t suspendedFrame = 0;  // a routine never resumes in the frame it suspended in
  std::function<bool()> condition;   // Until
  const AsyncOperation* operation = nullptr;
  std::uint64_t routine = 0;  // Routine: the id of the routine waited for
};

// The return type of a routine body: `Routine Fade() { co_await WaitForSeconds(1); ... }`.
// A body does not run until it is handed to StartRoutine, which runs it at once up to its first
// wait (so a routine refused for an inactive object never runs at all); the engine resumes it on
// later frames.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Number of the frame now running and the game clock, read by the awaitables below.
std::uint64_t RoutineFrameNumber();
double RoutineClock();

// Every awaitable is trivially destructible, and a co_await expression must not hold a
// temporary that owns memory (a std::string, a std::function, a shared pointer): the compiler
// this game is built with destroys such temporaries twice when a routine is ended while it
// waits on them. Name such a value on the line before the co_await instead.

struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Seconds;
    h.promise().wait.resumeAt = RoutineClock() + seconds;
    h.promise().wait.suspendedFrame = RoutineFrameNumber();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::NextFrame;
    h.promise().wait.suspendedFrame = RoutineFrameNumber();
  }
  void await_resume() const noexcept {}
};

// `co_await WaitUntil{[this] { return ready; }}`: the condition is copied into the routine's
// own state, so the lambda may capture only trivially destructible values (pointers, numbers).
template <class F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>,
                "capture only pointers and numbers in a WaitUntil condition");
  F condition;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Until;
    h.promise().wait.condition = condition;
    h.promise().wait.suspendedFrame = RoutineFrameNumber();
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Waits until a background scene load is done. The engine keeps the operation alive for as
// long as it runs.
struct WaitForOperation {
  const AsyncOperation* operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Operation;
    h.promise().wait.operation = operation;
    h.promise().wait.suspendedFrame = RoutineFrameNumber();
  }
  void await_resume() const noexcept {}
};

// Waits for another routine (by the id StartRoutine returned) to end.
struct WaitForRoutine {
  std::uint64_t routine;
  bool await_ready() const noexcept { return routine == 0; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {};
    h.promise().wait.kind = RoutineWait::Kind::Routine;
    h.promise().wait.routine = routine;
    h.promise().wait.suspendedFrame = RoutineFrameNumber();
  }
  void await_resume() const noexcept {}
};

static_assert(std::is_trivially_destructible_v<WaitForSeconds>);
static_assert(std::is_trivially_destructible_v<NextFrame>);
static_assert(std::is_trivially_destructible_v<WaitForOperation>);
static_assert(std::is_trivially_destructible_v<WaitForRoutine>);

}  // namespace cw
