/*
 * Turns an agent's speed into wheel spin: Awake gathers the agent and the wheels, then Update asks
 * SpinFor for the frame's angle and applies it to each wheel found.
 */
#include "race/WheelsRotation.h"

#include "platform/components/NavMeshAgent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void WheelsRotation::Reflect(TypeBuilder<WheelsRotation>& t) {
  t.Requires<NavMeshAgent>();
  t.Field("relativeSpeed", &WheelsRotation::relativeSpeed)
      .Field("nav", &WheelsRotation::nav)
      .Field("wheels", &WheelsRotation::wheels);
}

void WheelsRotation::Awake() {
  nav = GetComponent<NavMeshAgent>();
  Engine* engine = gameObject()->engine();
  wheels.assign(std::size(kWheelNames), nullptr);
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    wheels[i] = engine ? engine->Find(kWheelNames[i]) : nullptr;
    // A missing wheel keeps its null slot and is skipped in Update.
    if (!wheels[i]) ReportMissing(*this, std::string("wheel named ") + kWheelNames[i]);
  }
}

float WheelsRotation::SpinFor(float dt) const {
  float v = nav ? glm::length(nav->velocity()) : 0.0f;
  // At speed 5, with relativeSpeed 100 and a frame of 0.02 seconds, this gives 10 degrees; a
  // missing agent gives 0.
  return v * relativeSpeed * dt;
}

void WheelsRotation::Update() {
  float degrees = SpinFor(gameObject()->engine()->deltaTime());
  if (degrees == 0.0f) return;
  for (GameObject* wheel : wheels)
    if (wheel) wheel->transform().Rotate({degrees, 0.0f, 0.0f});
}

}  // namespace cw
