#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// A follower of waypoints. The steering itself comes with the navigation backend; until then
// this is the data scene files carry and the state that steering will report.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  std::vector<GameObject*> path;

  // Read only from outside: the driver and scene files can read the field but any write they
  // make is put back. The steering code sets it through SetVelocity.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 value);

  static void Reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  void OnVelocityWritten();

  Vector3 velocity_{0.0f, 0.0f, 0.0f};
  // What the registered field exposes; always equal to velocity_ outside a write.
  Vector3 velocityField_{0.0f, 0.0f, 0.0f};
};

}  // namespace cw
