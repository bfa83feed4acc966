#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Rigidbody;
class Transform;

// An arcade car on one rigid body, for free driving: every frame it works out an engine force
// along its nose, a turn and a grip force against sideways sliding from the last frame's
// input, and applies them on every physics step; it turns its visible wheels and sets the
// engine sound's pitch from its speed. Input: the "Horizontal" and "Vertical" axes (arrows,
// WASD, a game controller), the tilt of the device beyond `deadzone`, which steers instead,
// and touches (or the mouse) in the bottom corners of the screen: the right third is
// throttle, the left third brake and reverse, a later touch deciding over an earlier one.
class PlayerCar : public Component {
 public:
  // The grip speed scale: full grip at a standstill falls to carGrip at this speed.
  static constexpr float kGripFullSpeed = 50.0f;
  // How far the front wheels steer at full lock, degrees.
  static constexpr float kWheelLock = 30.0f;

  Vector3 accel{0.0f};
  float throttle = 0.0f;
  float deadzone = 0.001f;
  Vector3 myRight{0.0f};
  Vector3 velo{0.0f};
  Vector3 flatVelo{0.0f};
  Vector3 relativeVelocity{0.0f};
  Vector3 dir{0.0f};
  Vector3 flatDir{0.0f};
  Vector3 carUp{0.0f, 1.0f, 0.0f};
  Vector3 engineForce{0.0f};
  Vector3 turnVec{0.0f};
  Vector3 imp{0.0f};
  float rev = 1.0f;
  float actualTurn = 0.0f;
  float carMass = 0.0f;
  float atcualGrip = 100.0f;
  float horizontal = 0.0f;
  float maxSpeedToTurn = 0.2f;
  GameObject* frontLeftWheel = nullptr;
  GameObject* frontRightWheel = nullptr;
  GameObject* rearLeftWheel = nullptr;
  GameObject* rearRightWheel = nullptr;
  GameObject* LFWheelTransform = nullptr;
  GameObject* RFWheelTransform = nullptr;
  float power = 300.0f;
  float maxSpeed = 50.0f;
  float carGrip = 70.0f;
  float turnSpeed = 3.0f;
  float slideSpeed = 0.0f;
  float mySpeed = 0.0f;
  Vector3 carRight{1.0f, 0.0f, 0.0f};
  Vector3 carFwd{0.0f, 0.0f, 1.0f};
  Vector3 rotationAmount{0.0f};
  float deviceAccelerometerSensitivity = 2.0f;
  GameObject* carTransform = nullptr;  // the car's own object, taken at set-up
  Vector3 tempVEC{0.0f};               // scratch

  // The wheels in the order front-left, rear-left, front-right, rear-right; empty until the
  // four are plugged in.
  const std::vector<GameObject*>& wheelTransform() const { return wheelTransform_; }
  bool wheelsReady() const { return wheelsReady_; }

  void Initialize();
  void setUpWheels();
  void carPhysicsUpdate();
  void checkInput();
  void rotateVisualWheels();
  void engineSound();
  // A braking force against the horizontal motion; nothing in the game calls it.
  void slowVelocity();
  // The engine sound's pitch at a horizontal speed.
  static float PitchAt(float speed);
  // Grip at a horizontal speed: 100 at a standstill, falling to carGrip at kGripFullSpeed.
  float GripAt(float speed) const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<PlayerCar>& t);

 private:
  Rigidbody* carRigidbody_ = nullptr;
  std::vector<GameObject*> wheelTransform_ = std::vector<GameObject*>(4, nullptr);
  bool wheelsReady_ = false;
};

}  // namespace cw
