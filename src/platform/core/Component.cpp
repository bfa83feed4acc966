/*
 * Gives a component its link to the object and engine around it. Routines and enabling are passed
 * on to the engine reached through the object; a component without one still works as plain state.
 */
#include "platform/core/Component.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

Transform* Component::transform() const {
  return gameObject_ ? &gameObject_->transform() : nullptr;
}

const std::string& Component::typeName() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string unnamed = "Component";
  return type_ ? type_->name : unnamed;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Engine* engine = gameObject_ ? gameObject_->engine() : nullptr;
  // The flag is already stored, but the engine is told only for an awakened component on an active
  // object, so no enable hook runs ahead of Awake.
  if (!engine || destroyed_ || !awakened_ || !gameObject_->activeInHierarchy()) return;
  if (value) {
    engine->Enable(*this);
  } else {
    engine->Disable(*this);
  }
}

void ReportMissing(const Component& component, std::string_view what, LogLevel level) {
  const GameObject* object = component.gameObject();
  Log::Write(level, component.typeName() + " on " + (object ? object->path() : std::string("?")) +
                        " has no " + std::string(what));
}

RoutineId Component::StartRoutine(Routine routine) {
  Engine* engine = gameObject_ ? gameObject_->engine() : nullptr;
  if (!engine) {
    Log::Error("StartRoutine: " + typeName() + " is not part of a running scene");
    // Nothing was started, so there is no routine to stop later.
    return 0;
  }
  return engine->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  Engine* engine = gameObject_ ? gameObject_->engine() : nullptr;
  if (engine) engine->StopRoutine(id);
}

void Component::StopAllRoutines() {
  Engine* engine = gameObject_ ? gameObject_->engine() : nullptr;
  if (engine) engine->StopRoutinesOf(*this);
}

}  // namespace cw
