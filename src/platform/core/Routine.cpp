/*
 * Covers how a coroutine's frame is released, what becomes of an exception that leaves a routine,
 * and where the awaitables read frame and clock.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace cw {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type; after logging, the routine ends normally.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // Empty after a move or Release, so one owner destroys the frame.
  if (handle_) handle_.destroy();
}

std::uint64_t RoutineFrameNumber() {
  Engine* e = Engine::Current();
  return e ? e->frameCount() : 0;
}

double RoutineClock() {
  Engine* e = Engine::Current();
  return e ? e->time() : 0.0;
}

}  // namespace cw
