#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class ReplayDirector;
struct InputFrame;

// The free camera of a replay. It circles what it looks at (the player's car unless set):
// a drag with the pointer or the arrow keys turn it round and up and down, a drag with Left
// Shift held or W/A/S/D move the point it looks at along the ground, Q and E bring it nearer
// and take it farther, R puts it back behind the car. It reads what the player really does,
// not the replayed input, and runs on the real clock so it works in a paused replay too.
class ReplayCamera : public Component {
 public:
  ReplayDirector* director = nullptr;
  GameObject* target = nullptr;
  float distance = 12.0f;
  float yaw = 0.0f;
  float pitch = 22.0f;
  Vector3 pan{0, 0, 0};
  float turnSpeed = 90.0f;  // degrees a second on the keys
  float dragTurn = 0.3f;    // degrees a pixel
  float panSpeed = 15.0f;   // metres a second on the keys
  float zoomSpeed = 10.0f;  // metres a second

  static constexpr float kMinPitch = 3.0f;
  static constexpr float kMaxPitch = 85.0f;
  static constexpr float kMinDistance = 2.0f;
  static constexpr float kMaxDistance = 150.0f;

  void Start() override;
  void LateUpdate() override;
  // One frame of the controls, `seconds` long; then the camera is placed.
  void Steer(const InputFrame& input, float seconds);
  void Place();

  static void Reflect(TypeBuilder<ReplayCamera>& t);
};

}  // namespace cw
