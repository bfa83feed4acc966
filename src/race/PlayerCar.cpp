/*
 * Turns input into motion in two stages: Update works out force vectors from the body's current
 * velocity and keeps them in fields, and FixedUpdate applies those fields on each physics step, so
 * several steps may share one result. LateUpdate then uses the same frame's speed and steering for
 * the visible wheels and the engine sound. Initialize has to run first, since the forces need the
 * body and its mass.
 */
#include "race/PlayerCar.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

void PlayerCar::Reflect(TypeBuilder<PlayerCar>& t) {
  t.Requires<Rigidbody>();
  t.Field("accel", &PlayerCar::accel)
      .Field("throttle", &PlayerCar::throttle)
      .Field("deadzone", &PlayerCar::deadzone)
      .Field("myRight", &PlayerCar::myRight)
      .Field("velo", &PlayerCar::velo)
      .Field("flatVelo", &PlayerCar::flatVelo)
      .Field("relativeVelocity", &PlayerCar::relativeVelocity)
      .Field("dir", &PlayerCar::dir)
      .Field("flatDir", &PlayerCar::flatDir)
      .Field("carUp", &PlayerCar::carUp)
      .Field("engineForce", &PlayerCar::engineForce)
      .Field("turnVec", &PlayerCar::turnVec)
      .Field("imp", &PlayerCar::imp)
      .Field("rev", &PlayerCar::rev)
      .Field("actualTurn", &PlayerCar::actualTurn)
      .Field("carMass", &PlayerCar::carMass)
      .Field("atcualGrip", &PlayerCar::atcualGrip)
      .Field("horizontal", &PlayerCar::horizontal)
      .Field("maxSpeedToTurn", &PlayerCar::maxSpeedToTurn)
      .Field("frontLeftWheel", &PlayerCar::frontLeftWheel)
      .Field("frontRightWheel", &PlayerCar::frontRightWheel)
      .Field("rearLeftWheel", &PlayerCar::rearLeftWheel)
      .Field("rearRightWheel", &PlayerCar::rearRightWheel)
      .Field("LFWheelTransform", &PlayerCar::LFWheelTransform)
      .Field("RFWheelTransform", &PlayerCar::RFWheelTransform)
      .Field("power", &PlayerCar::power)
      .Field("maxSpeed", &PlayerCar::maxSpeed)
      .Field("carGrip", &PlayerCar::carGrip)
      .Field("turnSpeed", &PlayerCar::turnSpeed)
      .Field("slideSpeed", &PlayerCar::slideSpeed)
      .Field("mySpeed", &PlayerCar::mySpeed)
      .Field("carRight", &PlayerCar::carRight)
      .Field("carFwd", &PlayerCar::carFwd)
      .Field("rotationAmount", &PlayerCar::rotationAmount)
      .Field("deviceAccelerometerSensitivity", &PlayerCar::deviceAccelerometerSensitivity)
      .Field("carTransform", &PlayerCar::carTransform)
      .Field("carRigidbody", &PlayerCar::carRigidbody_)
      .Field("tempVEC", &PlayerCar::tempVEC)
      .Field("wheelTransform", &PlayerCar::wheelTransform_)
      .Method("Initialize", &PlayerCar::Initialize)
      .Method("setUpWheels", &PlayerCar::setUpWheels)
      .Method("carPhysicsUpdate", &PlayerCar::carPhysicsUpdate)
      .Method("checkInput", &PlayerCar::checkInput)
      .Method("rotateVisualWheels", &PlayerCar::rotateVisualWheels)
      .Method("engineSound", &PlayerCar::engineSound)
      .Method("slowVelocity", &PlayerCar::slowVelocity);
}

void PlayerCar::Start() {
  Initialize();
}

void PlayerCar::Initialize() {
  carTransform = gameObject();
  carRigidbody_ = GetComponent<Rigidbody>();
  carUp = transform()->up();
  carFwd = {0.0f, 0.0f, 1.0f};
  carRight = {1.0f, 0.0f, 0.0f};
  setUpWheels();
  // The wheel list is set up before this test, so it is filled even when there is no body.
  if (!carRigidbody_) return;
  // Copied here, so a later change of the body's mass does not reach the forces until Initialize
  // runs again.
  carMass = carRigidbody_->mass;
  // A centre of mass below the origin makes the car harder to roll over.
  carRigidbody_->centerOfMass = {0.0f, -0.7f, 0.35f};
}

void PlayerCar::setUpWheels() {
  if (!frontLeftWheel || !frontRightWheel || !rearLeftWheel || !rearRightWheel) {
    Log::Error("One or more of the wheel transforms have not been plugged in on the car");
    // The old list stays in place, but the cleared flag keeps rotateVisualWheels from rolling it.
    wheelsReady_ = false;
    return;
  }
  wheelTransform_ = {frontLeftWheel, rearLeftWheel, frontRightWheel, rearRightWheel};
  wheelsReady_ = true;
}

void PlayerCar::Update() {
  carPhysicsUpdate();
  checkInput();
}

void PlayerCar::LateUpdate() {
  rotateVisualWheels();
  engineSound();
}

void PlayerCar::checkInput() {
  const Input& in = gameObject()->engine()->input();
  accel = in.acceleration() * deviceAccelerometerSensitivity;
  horizontal = in.GetAxis("Horizontal");
  throttle = in.GetAxis("Vertical");
  // The dead zone applies after the sensitivity: at the defaults a raw tilt of 0.0004 becomes
  // 0.0008 and leaves the axis in charge, while 0.0006 becomes 0.0012 and replaces it.
  if (accel.x < -deadzone || accel.x > deadzone) horizontal = accel.x;
  int w = gameObject()->engine()->screenWidth();
  int h = gameObject()->engine()->screenHeight();
  // Integer division sets the borders: on a 1280 x 720 screen the left zone is x below 426, the
  // right one x above 854, and both need y below 240. A touch elsewhere leaves the throttle from
  // the axis alone.
  float third = static_cast<float>(w / 3);
  float right = static_cast<float>(w - w / 3);
  float low = static_cast<float>(h / 3);
  for (int i = 0; i < in.touchCount(); ++i) {
    Vector2 at = in.GetTouch(i).position;
    if (at.x > right && at.y < low) {
      throttle = 1.0f;
    } else if (at.x < third && at.y < low) {
      throttle = -1.0f;
    }
  }
}

float PlayerCar::GripAt(float speed) const {
  // With carGrip 70, a speed of 25 gives 100 - 30 * 0.5 = 85; beyond kGripFullSpeed the min holds
  // the result at carGrip.
  return 100.0f + (carGrip - 100.0f) * std::min(1.0f, speed * (1.0f / kGripFullSpeed));
}

void PlayerCar::carPhysicsUpdate() {
  if (!carRigidbody_) return;
  const Transform& me = *transform();
  myRight = me.right();
  velo = carRigidbody_->velocity;
  // Vertical motion is left out, so falling or bouncing counts neither as speed nor as sliding.
  flatVelo = {velo.x, 0.0f, velo.z};
  dir = me.TransformDirection(carFwd);
  Vector3 level{dir.x, 0.0f, dir.z};
  float length = glm::length(level);
  // A nose pointing straight up or down has no level direction; the zero vector then gives no
  // engine force and avoids a division by zero.
  flatDir = length > 0.00001f ? level / length : Vector3(0.0f);
  relativeVelocity = me.InverseTransformDirection(flatVelo);
  slideSpeed = glm::dot(myRight, flatVelo);
  // Multiplied by the mass, so that power means the same push per unit of mass for a light car and
  // a heavy one.
  engineForce = flatDir * (power * throttle) * carMass;
  // Standing still counts as forward. Rolling backwards flips the steering below, so the car
  // swings the way a real one does in reverse.
  rev = glm::dot(flatVelo, flatDir) >= 0.0f ? 1.0f : -1.0f;
  mySpeed = glm::length(flatVelo);
  actualTurn = rev < 0.1f ? -horizontal : horizontal;
  turnVec = carUp * turnSpeed * actualTurn * carMass * 800.0f;
  atcualGrip = GripAt(mySpeed);
  // Points against the slide: sliding right at 2 with grip 85 and mass 1000 gives 170000 to the
  // left.
  imp = myRight * (-(atcualGrip * carMass * slideSpeed));
}

// The turn acts as a torque about the car's up direction: pushed along that axis as a force
// it would only lift the car off the road.
void PlayerCar::FixedUpdate() {
  if (!carRigidbody_) return;
  float dt = gameObject()->engine()->fixedDeltaTime();
  // From maxSpeed on the engine force is left out, while turning and grip go on acting.
  if (mySpeed < maxSpeed) carRigidbody_->AddForce(engineForce * dt);
  // Below maxSpeedToTurn neither turn nor grip acts, so steering cannot spin a car that stands
  // still; at exactly that speed grip acts alone.
  if (mySpeed > maxSpeedToTurn) {
    carRigidbody_->AddTorque(turnVec * dt);
    carRigidbody_->AddForce(imp * dt);
  } else if (mySpeed == maxSpeedToTurn) {
    carRigidbody_->AddForce(imp * dt);
  }
}

void PlayerCar::slowVelocity() {
  // Uses flatVelo from the last carPhysicsUpdate and, unlike the driving forces, takes no account
  // of the mass.
  if (carRigidbody_) carRigidbody_->AddForce(-flatVelo * 0.8f);
}

void PlayerCar::rotateVisualWheels() {
  for (GameObject* pivot : {LFWheelTransform, RFWheelTransform}) {
    if (!pivot) continue;
    Vector3 angles = pivot->transform().localEulerAngles();
    // Only y is replaced, so the pivot keeps its other angles; a steering value of 0.5 gives 15
    // degrees.
    angles.y = horizontal * kWheelLock;
    pivot->transform().SetLocalEulerAngles(angles);
  }
  float dt = gameObject()->engine()->deltaTime();
  // The last factor turns radians into degrees. Moving forward at 10 with a frame of 0.02 seconds
  // gives 10 * 1.6 * 0.02 = 0.32 radians, about 18.3 degrees; moving backwards makes it negative.
  rotationAmount = carRight * (relativeVelocity.z * 1.6f * dt * 57.29578f);
  if (!wheelsReady_) return;
  // The list can be rewritten from outside (a scene, the driver): a gap turns nothing.
  for (GameObject* wheel : wheelTransform_)
    if (wheel) wheel->transform().Rotate(rotationAmount);
}

// The last matching line wins, so the order of the limits must stay ascending. Pitch climbs within
// a band and drops on entering the next: 1.05 at speed 30, about 0.70 just above it. Speed 45
// passes two tests and ends with 45 * 0.013 + 0.2 = 0.785.
float PlayerCar::PitchAt(float speed) {
  float pitch = speed * 0.025f + 0.3f;
  if (speed > 30.0f) pitch = speed * 0.015f + 0.25f;
  if (speed > 40.0f) pitch = speed * 0.013f + 0.2f;
  if (speed > 49.0f) pitch = speed * 0.011f + 0.15f;
  return std::min(pitch, 2.0f);
}

void PlayerCar::engineSound() {
  if (auto* sound = GetComponent<AudioSource>()) sound->pitch = PitchAt(mySpeed);
}

}  // namespace cw
