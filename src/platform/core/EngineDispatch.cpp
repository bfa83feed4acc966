/*
 * Delivers messages to component handlers and drives the coroutines that components start as
 * routines. Handlers are looked up by id in a component's type and called under Guarded, so what
 * they throw is logged and does not reach the sender. A routine runs inside StartRoutine up to its
 * first suspension; later RunRoutines resumes it whenever ResumeReady finds its wait over.
 * Stopping a routine marks its slot in routines_ dead, and the sweep that ends RunRoutines removes
 * it.
 */
#include "platform/core/EngineDetail.h"

namespace cw {

// ---------------------------------------------------------------- messages

bool Engine::Deliver(GameObject* target, int id, std::string_view message,
                     std::optional<int> argument, bool required) {
  bool received = false;
  if (target && target->activeInHierarchy() && !target->destroyPending_) {
    // A negative id skips the loop and so counts as no receiver. The size is read afresh on each
    // pass, so a component appended by a handler is visited too.
    for (std::size_t i = 0; id >= 0 && i < target->components_.size(); ++i) {
      Component& c = *target->components_[i];
      if (c.destroyed_ || !c.type_) continue;
      if (const MessageHandler* h = c.type_->FindHandler(id)) {
        // Set before the call, so a handler that throws still counts as a receiver.
        received = true;
        Guarded(c, "message handler", [&] { h->call(c, argument); });
      }
    }
  }
  if (!received && required)
    Log::Error("SendMessage " + std::string(message) + " has no receiver!");
  return received;
}

bool Engine::SendMessageByName(GameObject* target, std::string_view message,
                               std::optional<int> argument, bool required, std::string* refused) {
  std::optional<MessageArg> declared = TypeRegistry::MessageArgOf(message);
  // A declared Int message sent without an argument gives true != false and is refused; so is an
  // integer sent with a message declared otherwise. Undeclared names skip this check.
  if (declared && (*declared == MessageArg::Int) != argument.has_value()) {
    std::string why = "message " + std::string(message) + " carries " + MessageArgName(*declared) +
                      ", but the send has " +
                      (argument ? "the integer " + std::to_string(*argument) : "none");
    Log::Error(why);
    if (refused) *refused = why;
    return false;
  }
  return Deliver(target, TypeRegistry::MessageId(message), message, argument, required);
}

bool Engine::CallHandler(Component& component, std::string_view name,
                         const MethodArgument& argument, std::optional<bool>* answer,
                         std::string* refused) {
  if (!component.type_) return false;
  // A message handler wins over an operation of the same name, and `answer` is then left
  // untouched.
  if (const MessageHandler* h = component.type_->FindHandler(TypeRegistry::MessageId(name))) {
    Guarded(component, "message handler", [&] { h->call(component, argument.number); });
    return true;
  }
  const MethodHandler* m = component.type_->FindMethod(name);
  if (!m) return false;
  using Takes = MethodHandler::Takes;
  const char* wants = m->takes == Takes::Number ? "a whole number 'arg'"
                      : m->takes == Takes::Text ? "a 'text'"
                                                : "nothing";
  // Each half rejects one kind of argument unless the operation takes it: the number 3 given to a
  // Text operation fails the first half.
  bool fits = (m->takes == Takes::Number || !argument.number) &&
              (m->takes == Takes::Text || !argument.text);
  if (!fits) {
    if (refused) *refused = std::string(name) + " takes " + wants;
    return false;
  }
  // Stays empty if the operation throws; the call still returns true, because the operation was
  // found.
  std::optional<bool> result;
  Guarded(component, "operation", [&] { result = m->call(component, argument); });
  if (answer) *answer = result;
  return true;
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  // Release hands the coroutine over, so from here each path must either destroy the handle or
  // leave it in a slot.
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy() || owner.destroyed_) {
    Log::Warning("Routine couldn't be started because the object of " + owner.typeName() +
                 " is inactive");
    handle.destroy();
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->owner = &owner;
  slot->handle = handle;
  // The routine may start others while it runs, which can reallocate routines_; the slot itself
  // stays put on the heap.
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  raw->running = true;
  handle.resume();
  raw->running = false;
  // Ids begin at 1, so the 0 returned for a routine already over is never running, and a wait on
  // it ends at once.
  if (raw->dead || handle.done()) {
    raw->dead = true;
    handle.destroy();
    raw->handle = {};
    return 0;
  }
  return raw->id;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& slot : routines_) {
    if (slot->id != id || slot->dead) continue;
    slot->dead = true;
    // A coroutine must not be destroyed while it executes. One that stops itself is only marked
    // dead here, and whoever resumed it destroys the handle once control returns.
    if (!slot->running && slot->handle) {
      slot->handle.destroy();
      slot->handle = {};
    }
  }
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& slot : routines_) {
    if (slot->owner != &owner || slot->dead) continue;
    slot->dead = true;
    if (!slot->running && slot->handle) {
      slot->handle.destroy();
      slot->handle = {};
    }
  }
}

bool Engine::RoutineRunning(RoutineId id) const {
  for (const auto& slot : routines_)
    if (slot->id == id) return !slot->dead;
  return false;
}

std::size_t Engine::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->dead; }));
}

bool Engine::ResumeReady(RoutineSlot& slot) {
  const RoutineWait& wait = slot.handle.promise().wait;
  // A routine suspended in frame 10 resumes in frame 11 at the earliest, even if its condition
  // already holds.
  if (frameCount_ <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      // Summed frame times can land a hair short of the target; the tolerance lets 1.9999999999
      // pass for 2.
      return time_ + 1e-9 >= wait.resumeAt;
    case RoutineWait::Kind::Until: {
      bool ready = false;
      try {
        ready = !wait.condition || wait.condition();
      } catch (...) {
        Log::Error("a routine's wait condition failed");
        // Ends the wait, as otherwise the same failure could be logged again every frame.
        ready = true;
      }
      return ready;
    }
    case RoutineWait::Kind::Operation:
      return !wait.operation || wait.operation->isDone();
    case RoutineWait::Kind::Routine:
      return !RoutineRunning(wait.routine);
  }
  return true;
}

void Engine::RunRoutines() {
  // Slots run in starting order: a routine waiting on an earlier slot can resume in the same pass
  // that finishes it, one waiting on a later slot not before the next frame.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot* slot = routines_[i].get();
    if (slot->dead || !slot->handle || slot->running) continue;
    if (!ResumeReady(*slot)) continue;
    slot->running = true;
    slot->handle.resume();
    slot->running = false;
    if (slot->dead || slot->handle.done()) {
      slot->dead = true;
      slot->handle.destroy();
      slot->handle = {};
    }
  }
  // Erasing waits until the loop is over, since removal inside it would shift the indices.
  std::erase_if(routines_, [](const auto& s) { return s->dead && !s->running; });
}

}  // namespace cw
