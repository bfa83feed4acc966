#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class NavMeshAgent;

// Spins the four wheels of a vehicle that its navigation agent moves: each frame every wheel
// turns about its own x axis by the agent's speed (the length of its velocity) times
// `relativeSpeed` degrees a second. The wheels are found by name across the scene, so every
// vehicle carrying this spins the same first-found four.
class WheelsRotation : public Component {
 public:
  static constexpr const char* kWheelNames[4] = {
      "vehicle_rcLand_wheel_frontLeft", "vehicle_rcLand_wheel_frontRight",
      "vehicle_rcLand_wheel_rearLeft", "vehicle_rcLand_wheel_rearRight"};

  float relativeSpeed = 100.0f;
  NavMeshAgent* nav = nullptr;
  std::vector<GameObject*> wheels = std::vector<GameObject*>(4, nullptr);

  // Degrees a wheel turns in a frame of `dt` seconds.
  float SpinFor(float dt) const;

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<WheelsRotation>& t);
};

}  // namespace cw
