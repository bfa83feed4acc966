#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

class Rigidbody;
class VehicleWheel;

// A car on ray-cast wheels: an engine with a torque curve, an automatic gearbox, brakes and a
// handbrake, speed-sensitive steering and a boost (extra thrust and a higher top speed while it
// is on). It drives the Rigidbody on its object through the VehicleWheel components below it
// (one child object per wheel), and it needs the engine's PhysicsWorld. Its driving inputs are
// plain fields: the player's car reads the input devices into them every frame (playerInput), a
// computer driver or on-screen controls write them. When and for how long a car may boost is
// its owner's business: a subclass decides it in BeforeDrive(), once per physics step.
class VehicleController : public Component {
 public:
  // ---- driving state
  bool canControl = true;       // while false the car ignores its inputs and coasts
  float maxspeed = 180.0f;      // top speed, km/h
  bool boost = false;           // boost on: boostForce of thrust, the top speed raised
  float gasInput = 0.0f;        // 0..1
  float brakeInput = 0.0f;      // 0..1; at a standstill it backs the car up
  float steerInput = 0.0f;      // -1 (left) .. 1 (right)
  float handbrakeInput = 0.0f;  // 0..1

  // ---- where the inputs come from
  bool playerInput = true;        // read "Horizontal" / "Vertical" and Space every frame
  bool useTouchControls = false;  // on-screen controls write the inputs; no keys are read
  bool useTilt = false;           // steer from the device's tilt
  float tiltSensitivity = 2.0f;   // tilt (acceleration.x) times this is the steering
  // The player's own steering gain: the tilt's steering is scaled by it (and whatever else a
  // subclass lets the player steer with); the keys and the sticks are read as they are.
  float steerSensitivity = 1.0f;

  // ---- engine and gearbox
  float engineTorque = 420.0f;  // N·m at the top of the curve
  // Share of engineTorque at evenly spaced revs from minRPM to maxRPM.
  std::vector<float> torqueCurve{0.55f, 0.72f, 0.86f, 0.96f, 1.0f, 0.97f, 0.88f};
  float minRPM = 900.0f;
  float maxRPM = 7000.0f;
  std::vector<float> gearRatios{3.3f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
  float shiftUpRPM = 6300.0f;
  float shiftDownRPM = 3200.0f;
  float shiftDelay = 0.25f;      // seconds without drive while a gear changes
  float reverseSpeed = 30.0f;    // km/h
  float reverseForce = 6000.0f;  // newtons

  // ---- brakes, steering, body
  float brakeForce = 11000.0f;                // newtons, all wheels together
  float handbrakeForce = 6000.0f;             // newtons, the wheels that do not steer
  float handbrakeGrip = 0.45f;                // their grip while the handbrake is on
  float rollingResistance = 160.0f;           // newtons while coasting
  float airDrag = 0.42f;                      // newtons per (m/s)²
  float downforce = 1.2f;                     // newtons per (m/s)², pressing the car onto the road
  float steerAngle = 34.0f;                   // degrees at a standstill
  float highSpeedSteerAngle = 7.0f;           // degrees at highSpeedSteerAngleAtSpeed and above
  float highSpeedSteerAngleAtSpeed = 170.0f;  // km/h
  float steerSpeed = 4.0f;      // how fast the front wheels follow the input, full locks per second
  float tractionLimit = 0.92f;  // share of the tyres' grip the engine may use

  // ---- boost; a car that leaves these alone gains nothing from it
  float boostForce = 0.0f;       // extra thrust while boosting, newtons
  float boostSpeedBonus = 0.0f;  // the top speed rises by this share while boosting

  // ---- upright recovery and sound
  float resetTime = 0.0f;  // seconds spent slow and on its side or roof (message "ResetCar")
  float minPitch = 0.6f;   // engine sound pitch at minRPM
  float maxPitch = 2.0f;   // and at maxRPM

  // ---- queries
  float speed() const;         // km/h
  float forwardSpeed() const;  // m/s along the car's nose, negative backwards
  float engineRPM() const { return rpm_; }
  int currentGear() const { return gear_; }       // 1 based; -1 reversing
  bool boostActive() const { return boosting_; }  // the last physics step boosted
  bool reversing() const { return reversing_; }
  // The widest steering the car allows at its speed now, degrees.
  float steerLimit() const;
  int groundedWheels() const;
  const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
  Rigidbody* body() const { return body_; }
  float rollAngle() const;  // degrees 0..360 about the nose

  // ---- operations
  // Stands the car upright when it has been nearly stopped (below 5 km/h) and lying on its side
  // or roof (roll between 60 and 300 degrees) for more than 3 s in total; else does nothing.
  void ResetCar();
  // Takes the wheels' layout again (after adding or moving wheels in code).
  void RebuildWheels();

  void Start() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<VehicleController>& t);

 protected:
  // Reads the input devices into the driving inputs; Update calls it for the player's car.
  void ReadInput();
  // Runs on every physics step of an attached car, after the wheels took the last step's
  // result (their skids are this step's) and before the car drives on its inputs.
  virtual void BeforeDrive(float dt) { (void)dt; }

 private:
  bool Attach();
  void Drive(PhysicsWorld& world, float dt);
  void UpdateWheelsAfterStep(PhysicsWorld& world, float dt);
  void UpdateSound();
  float TorqueAt(float rpm) const;
  float FinalDrive() const;

  Rigidbody* body_ = nullptr;
  std::vector<VehicleWheel*> wheels_;
  std::uint64_t wheelsVersion_ = 0;  // GameObject::StructureVersion() at the last look
  std::vector<VehicleWheelInput> lastInputs_;
  bool attached_ = false;
  bool warnedNoWorld_ = false;
  float rpm_ = 0.0f;
  int gear_ = 1;
  float shiftTimer_ = 0.0f;
  bool boosting_ = false;
  bool reversing_ = false;
  float steerNow_ = 0.0f;
};

}  // namespace cw
