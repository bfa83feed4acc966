/*
 * Turns pedal and steering inputs into forces for each wheel of the physics world's vehicle, with
 * an automatic gearbox, reverse, a speed governor and traction control. Attach builds that vehicle
 * from the Rigidbody and the wheels below the car, and FixedUpdate attaches again when either side
 * has changed. Each step first reads the wheel states the last one left, then Drive sends new
 * inputs. Those are kept in lastInputs_, since the next step needs them to tell a locked tyre from
 * a spinning one. Update reads the player's input, poses the wheels and sets the engine pitch.
 */
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/VehicleMessages.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

namespace {

constexpr float kKmh = 3.6f;  // km/h per m/s
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * math::kPi);
// The governor closes the throttle over the last few km/h below the top speed, so the car
// settles at it instead of bouncing off a hard cut.
constexpr float kGovernorBand = 3.0f;
// Top gear reaches the red line a little above the top speed, so the governor, not the rev
// limit, is what holds the car there.
constexpr float kTopGearHeadroom = 1.1f;
// Recovery: nearly stopped, on its side or roof, long enough.
constexpr float kResetSpeed = 5.0f;
// The window suits a roll counted 0..360: both sides and the roof fall inside 60..300, while a car
// leaning 20 degrees the other way reads 340 and stays out.
constexpr float kResetRollLow = 60.0f;
constexpr float kResetRollHigh = 300.0f;
constexpr float kResetAfter = 3.0f;

float Clamp(float v, float lo, float hi) {
  // A NaN or an infinity becomes lo, where std::clamp would hand a NaN on; for the pedals lo is 0,
  // so a bad value releases them.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

}  // namespace

void VehicleController::Reflect(TypeBuilder<VehicleController>& t) {
  t.Field("canControl", &VehicleController::canControl)
      .Field("maxspeed", &VehicleController::maxspeed)
      .Field("boost", &VehicleController::boost)
      .Field("gasInput", &VehicleController::gasInput)
      .Field("brakeInput", &VehicleController::brakeInput)
      .Field("steerInput", &VehicleController::steerInput)
      .Field("handbrakeInput", &VehicleController::handbrakeInput)
      .Field("playerInput", &VehicleController::playerInput)
      .Field("useTouchControls", &VehicleController::useTouchControls)
      .Field("useTilt", &VehicleController::useTilt)
      .Field("tiltSensitivity", &VehicleController::tiltSensitivity)
      .Field("steerSensitivity", &VehicleController::steerSensitivity)
      .Field("engineTorque", &VehicleController::engineTorque)
      .Field("torqueCurve", &VehicleController::torqueCurve)
      .Field("minRPM", &VehicleController::minRPM)
      .Field("maxRPM", &VehicleController::maxRPM)
      .Field("gearRatios", &VehicleController::gearRatios)
      .Field("shiftUpRPM", &VehicleController::shiftUpRPM)
      .Field("shiftDownRPM", &VehicleController::shiftDownRPM)
      .Field("shiftDelay", &VehicleController::shiftDelay)
      .Field("reverseSpeed", &VehicleController::reverseSpeed)
      .Field("reverseForce", &VehicleController::reverseForce)
      .Field("brakeForce", &VehicleController::brakeForce)
      .Field("handbrakeForce", &VehicleController::handbrakeForce)
      .Field("handbrakeGrip", &VehicleController::handbrakeGrip)
      .Field("rollingResistance", &VehicleController::rollingResistance)
      .Field("airDrag", &VehicleController::airDrag)
      .Field("downforce", &VehicleController::downforce)
      .Field("steerAngle", &VehicleController::steerAngle)
      .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .Field("highSpeedSteerAngleAtSpeed", &VehicleController::highSpeedSteerAngleAtSpeed)
      .Field("steerSpeed", &VehicleController::steerSpeed)
      .Field("tractionLimit", &VehicleController::tractionLimit)
      .Field("boostForce", &VehicleController::boostForce)
      .Field("boostSpeedBonus", &VehicleController::boostSpeedBonus)
      .Field("resetTime", &VehicleController::resetTime)
      .Field("minPitch", &VehicleController::minPitch)
      .Field("maxPitch", &VehicleController::maxPitch)
      .Message(msg::ResetCar, &VehicleController::ResetCar);
}

// ---------------------------------------------------------------- queries

float VehicleController::speed() const {
  return body_ ? glm::length(body_->velocity) * kKmh : 0.0f;
}

float VehicleController::forwardSpeed() const {
  // Signed and in m/s, unlike speed(), which is in km/h and counts sideways and vertical motion
  // too. Drive relies on the sign to notice a car rolling backwards.
  return body_ ? glm::dot(body_->velocity, transform()->forward()) : 0.0f;
}

float VehicleController::steerLimit() const {
  // The floor of 1 keeps the division off zero. With 40 degrees at rest and 10 at 100 km/h, a car
  // doing 50 km/h gets 25, and above 100 the limit stays at 10.
  float at = std::max(highSpeedSteerAngleAtSpeed, 1.0f);
  return math::Lerp(steerAngle, highSpeedSteerAngle, math::Clamp01(speed() / at));
}

int VehicleController::groundedWheels() const {
  int n = 0;
  for (const VehicleWheel* w : wheels_)
    if (w->isGrounded()) ++n;
  return n;
}

float VehicleController::rollAngle() const {
  return transform()->eulerAngles().z;
}

float VehicleController::TorqueAt(float rpm) const {
  // The interpolation needs two points, so an empty curve means flat torque and a single point a
  // constant factor.
  if (torqueCurve.empty()) return engineTorque;
  if (torqueCurve.size() == 1) return engineTorque * torqueCurve.front();
  float span = std::max(maxRPM - minRPM, 1.0f);
  // The points are spread evenly from minRPM to maxRPM. With 5 points over 1000..7000, 3250 rpm
  // gives 0.375 * 4 = 1.5, halfway between the second and the third.
  float at = math::Clamp01((rpm - minRPM) / span) * static_cast<float>(torqueCurve.size() - 1);
  // At maxRPM `at` is size - 1; holding the index at size - 2 makes f 1, which yields the last
  // point without reading past the end.
  std::size_t i = std::min(static_cast<std::size_t>(at), torqueCurve.size() - 2);
  float f = at - static_cast<float>(i);
  return engineTorque * math::Lerp(torqueCurve[i], torqueCurve[i + 1], f);
}

float VehicleController::FinalDrive() const {
  // Chosen from the top speed so that any maxspeed, also one changed while the car runs, gets a
  // gearbox that spans it.
  float top = std::max(maxspeed, 10.0f) / kKmh;
  float ratio = gearRatios.empty() ? 1.0f : std::max(gearRatios.back(), 0.05f);
  float radius = 0.34f;
  if (!wheels_.empty()) {
    float sum = 0.0f;
    for (const VehicleWheel* w : wheels_) sum += w->radius;
    radius = std::max(sum / static_cast<float>(wheels_.size()), 0.05f);
  }
  // Wheel speed at the red line over the road speed top gear should reach there. For 7000 rpm,
  // 0.34 m wheels, a ratio of 1 and 180 km/h: 733 rad/s * 0.34 = 249 m/s, over 50 * 1.1 = 55 m/s,
  // gives about 4.53.
  return (maxRPM / kRadPerSecToRpm * radius) / (top * kTopGearHeadroom * ratio);
}

// ---------------------------------------------------------------- set-up

bool VehicleController::Attach() {
  // Stays false on each early return, so FixedUpdate tries again every step; warnedNoWorld_ keeps
  // those retries to one logged error until an attach succeeds.
  attached_ = false;
  PhysicsWorld* world = PhysicsWorld::For(*this);
  if (!world) {
    if (!warnedNoWorld_)
      Log::Error("VehicleController on " + gameObject()->path() +
                 ": the engine has no physics world");
    warnedNoWorld_ = true;
    return false;
  }
  body_ = GetComponent<Rigidbody>();
  wheels_ = gameObject()->GetComponentsInChildren<VehicleWheel>();
  if (!body_ || wheels_.empty()) {
    if (!warnedNoWorld_) {
      Log::Error("VehicleController on " + gameObject()->path() +
                 (body_ ? ": no VehicleWheel below the car" : ": no Rigidbody on the car"));
    }
    warnedNoWorld_ = true;
    return false;
  }
  std::vector<VehicleWheelSetup> setup;
  for (VehicleWheel* w : wheels_) {
    w->CaptureRestPose(*transform());
    VehicleWheelSetup s;
    // The suspension hangs from a point its own rest length above the wheel, so a spring at rest
    // length puts the wheel at its rest position.
    s.connectionPoint = w->restPosition() + Vector3(0.0f, w->suspensionDistance, 0.0f);
    s.radius = w->radius;
    s.suspensionRestLength = w->suspensionDistance;
    s.suspensionTravel = w->suspensionTravel;
    s.suspensionStiffness = w->suspensionStiffness;
    s.dampingCompression = w->dampingCompression;
    s.dampingRelaxation = w->dampingRelaxation;
    s.frictionSlip = w->grip;
    s.rollInfluence = w->rollInfluence;
    s.front = w->steer;
    setup.push_back(s);
  }
  // The setup follows the order of wheels_. From here on the index alone ties a wheel to its
  // physics state and its entry in lastInputs_, so all three must come from the same list.
  world->SetVehicle(*body_, std::move(setup));
  lastInputs_.assign(wheels_.size(), VehicleWheelInput{});
  attached_ = true;
  warnedNoWorld_ = false;
  return true;
}

void VehicleController::RebuildWheels() {
  Attach();
}

void VehicleController::Start() {
  Attach();
}

void VehicleController::OnDisable() {
  if (attached_ && body_) {
    if (PhysicsWorld* world = PhysicsWorld::For(*this)) world->RemoveVehicle(*body_);
  }
  // With this cleared, the next FixedUpdate builds the vehicle anew, without needing another
  // Start.
  attached_ = false;
}

// ---------------------------------------------------------------- per frame

void VehicleController::ReadInput() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  const Input& in = engine->input();
  // With touch controls on, the keys are not read and the pedal fields keep whatever was last
  // written to them.
  if (!useTouchControls) {
    steerInput = in.GetAxis("Horizontal");
    // One axis serves both pedals: 0.6 is gas 0.6 and brake 0, -0.6 the reverse.
    float v = in.GetAxis("Vertical");
    gasInput = std::max(v, 0.0f);
    brakeInput = std::max(-v, 0.0f);
    handbrakeInput = in.GetKey("Space") || in.GetKey("Controller a") ? 1.0f : 0.0f;
  }
  // The tilt steers on top of the keys and the sticks, which always work.
  if (useTilt) {
    // Without touch controls steerInput was set afresh just above. With them it may still hold
    // last frame's sum, and adding to that would pile the tilt up frame after frame, so the tilt
    // starts from 0.
    float keys = useTouchControls ? 0.0f : steerInput;
    float tilt = in.acceleration().x * tiltSensitivity * steerSensitivity;
    steerInput = Clamp(keys + tilt, -1.0f, 1.0f);
  }
}

void VehicleController::Update() {
  // With playerInput off the fields are left to another component, such as AIDriver, which clears
  // the flag while it drives.
  if (playerInput) ReadInput();
  for (VehicleWheel* w : wheels_) w->Place(*transform(), steerNow_);
  UpdateSound();
}

void VehicleController::UpdateSound() {
  auto* sound = GetComponent<AudioSource>();
  if (!sound) return;
  float span = std::max(maxRPM - minRPM, 1.0f);
  sound->pitch = math::Lerp(minPitch, maxPitch, math::Clamp01((rpm_ - minRPM) / span));
}

// ---------------------------------------------------------------- per physics step

void VehicleController::FixedUpdate() {
  PhysicsWorld* world = PhysicsWorld::For(*this);
  // The wheels are looked for again only when some object or component came, went or
  // changed its activity since the last look.
  std::uint64_t version = GameObject::StructureVersion();
  bool wheelsChanged = false;
  if (version != wheelsVersion_) {
    wheelsChanged = gameObject()->GetComponentsInChildren<VehicleWheel>() != wheels_;
    wheelsVersion_ = version;
  }
  // Attach looks the world up itself and fails without one, which is what guards the use of *world
  // below.
  if (!attached_ || wheelsChanged || !world || (body_ && !world->HasVehicle(*body_))) {
    if (!Attach()) return;
  }
  float dt = gameObject()->engine()->fixedDeltaTime();
  UpdateWheelsAfterStep(*world, dt);

  float roll = rollAngle();
  if (speed() < kResetSpeed && roll > kResetRollLow && roll < kResetRollHigh) resetTime += dt;

  // Changes made to the inputs in BeforeDrive count in this same step, since Drive reads them
  // afterwards.
  BeforeDrive(dt);
  Drive(*world, dt);
}

void VehicleController::UpdateWheelsAfterStep(PhysicsWorld& world, float dt) {
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const VehicleWheelState* s = world.VehicleWheel(*body_, i);
    if (!s) continue;
    const VehicleWheelInput& in = lastInputs_[i];
    // The tread's speed: a tyre that asked more of the road than it gives either locked
    // (braking) or spun (driving); otherwise it rolls with the ground.
    float surface = s->forwardSpeed;
    // A skidInfo near 1 means the tyre holds; the lower it is, the more it slides.
    if (s->grounded && s->skidInfo < 0.99f) {
      // A coasting wheel also carries a small brake force, its share of rollingResistance, and
      // must not pass for a locked one.
      if (in.brakeForce > rollingResistance && in.engineForce == 0.0f) {
        surface = 0.0f;
      } else if (in.engineForce != 0.0f) {
        // The spin follows the direction of the drive: at skidInfo 0.5 the tread runs 12 * 0.5 = 6
        // m/s faster than the ground, or 6 m/s slower in reverse.
        surface += (in.engineForce > 0 ? 1.0f : -1.0f) * (1.0f - s->skidInfo) * 12.0f;
      }
    }
    // Drive changes frictionScale only under the handbrake, so such a wheel counts as locked even
    // while it grips or hangs in the air.
    if (in.frictionScale < 1.0f && in.brakeForce > rollingResistance) surface = 0.0f;
    wheels_[i]->TakeStep(*s, surface, dt);
  }
}

void VehicleController::Drive(PhysicsWorld& world, float dt) {
  const bool control = canControl;
  // Without control each input becomes 0 whatever the fields hold, so the car coasts and its
  // wheels straighten.
  float gas = control ? Clamp(gasInput, 0.0f, 1.0f) : 0.0f;
  float brake = control ? Clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
  float steer = control ? Clamp(steerInput, -1.0f, 1.0f) : 0.0f;
  float hand = control ? Clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;
  float v = forwardSpeed();
  float kmh = speed();

  boosting_ = control && boost;
  float limit = maxspeed * (boosting_ ? 1.0f + boostSpeedBonus : 1.0f);
  // 1 until 3 km/h below the limit, then falling in a line: with a limit of 180, 178.5 km/h gives
  // 0.5 and 180 or more gives 0. It scales both the engine's drive and the boost.
  float governor = Clamp((limit - kmh) / kGovernorBand, 0.0f, 1.0f);

  // The brake pedal at a standstill selects reverse; the throttle takes it out again.
  if (reversing_) {
    // Leaving reverse depends on the pedals alone, so gathering speed backwards does not end it.
    if (gas > 0.05f || brake < 0.05f) reversing_ = false;
  } else if (brake > 0.05f && gas < 0.05f && v < 0.5f) {
    reversing_ = true;
  }

  float radius = 0.0f;
  int driven = 0;
  for (const VehicleWheel* w : wheels_) {
    if (!w->drive) continue;
    radius += w->radius;
    ++driven;
  }
  radius = driven > 0 ? radius / static_cast<float>(driven) : 0.34f;
  float finalDrive = FinalDrive();
  int gears = static_cast<int>(gearRatios.size());

  auto rpmIn = [&](int gear) {
    // Gears count from 1 but gearRatios from 0. A gear outside the list reads as minRPM, which
    // also covers an empty list.
    if (gear < 1 || gear > gears) return minRPM;
    return std::abs(v) / std::max(radius, 0.05f) * gearRatios[gear - 1] * finalDrive *
           kRadPerSecToRpm;
  };
  // While this runs no further shift starts and the engine gives no forward drive, which makes the
  // pause of a gear change.
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  if (reversing_) {
    gear_ = -1;
  } else {
    if (gear_ < 1) gear_ = 1;
    gear_ = std::min(gear_, std::max(gears, 1));
    if (shiftTimer_ <= 0.0f && gears > 0) {
      if (gear_ < gears && rpmIn(gear_) > shiftUpRPM) {
        ++gear_;
        shiftTimer_ = shiftDelay;
      } else if (gear_ > 1 && rpmIn(gear_) < shiftDownRPM && rpmIn(gear_ - 1) < shiftUpRPM) {
        --gear_;
        shiftTimer_ = shiftDelay * 0.5f;
      }
    }
  }

  // Revs: from the wheels, with the clutch letting the engine run up while the car is slow.
  float fromWheels = reversing_ ? minRPM : rpmIn(gear_);
  // Full throttle at a standstill lifts the revs by 35% of the range: 1000 + 0.35 * 6000 = 3100
  // rpm for an engine of 1000..7000. In reverse the brake pedal does this.
  float clutch = minRPM + (gas + (reversing_ ? brake : 0.0f)) * 0.35f * (maxRPM - minRPM);
  float targetRpm = Clamp(std::max(fromWheels, clutch), minRPM, maxRPM);
  // A step of 0.02 s covers 24% of the gap; the cap of 1 keeps a long step from overshooting.
  rpm_ += (targetRpm - rpm_) * std::min(1.0f, dt * 12.0f);

  float drive = 0.0f;
  float brakeTotal = 0.0f;
  if (reversing_) {
    float backwards = std::max(-v, 0.0f) * kKmh;
    // In reverse the brake pedal acts as the throttle, so brakeTotal stays 0. The push fades out
    // over the last 3 km/h below reverseSpeed.
    drive = -reverseForce * brake * Clamp((reverseSpeed - backwards) / kGovernorBand, 0.0f, 1.0f);
  } else {
    if (gas > 0.0f && shiftTimer_ <= 0.0f && gears > 0) {
      // Torque is read at the revs the wheels dictate, not at rpm_, so neither the clutch's run-up
      // nor the smoothing changes the pull.
      float torque = TorqueAt(Clamp(fromWheels, minRPM, maxRPM));
      drive = torque * gearRatios[gear_ - 1] * finalDrive / std::max(radius, 0.05f) * gas;
      drive *= governor;
    }
    if (brake > 0.0f) brakeTotal = brakeForce * brake;
    // Throttle while still rolling backwards brakes first.
    if (gas > 0.0f && v < -0.5f) {
      brakeTotal = std::max(brakeTotal, brakeForce * gas);
      drive = 0.0f;
    }
  }
  // Braking wins over the throttle. UpdateWheelsAfterStep also takes a sliding wheel for locked
  // only when its engine force is exactly 0.
  if (brakeTotal > 0.0f) drive = 0.0f;

  // Steering: narrower with speed, and the wheels take a moment to get there.
  float target = steer * steerLimit();
  // Degrees allowed this step: a steerSpeed of 3 with a steerAngle of 40 gives 2.4 in 0.02 s.
  float rate = std::max(steerSpeed, 0.0f) * std::max(steerAngle, 1.0f) * dt;
  steerNow_ = math::MoveTowards(steerNow_, target, rate);

  int rear = 0;
  for (const VehicleWheel* w : wheels_)
    if (!w->steer) ++rear;
  float wheelsN = static_cast<float>(std::max<std::size_t>(wheels_.size(), 1));
  bool coasting = drive == 0.0f && brakeTotal == 0.0f;

  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    const VehicleWheel& w = *wheels_[i];
    const VehicleWheelState* s = world.VehicleWheel(*body_, i);
    VehicleWheelInput in;
    if (w.drive && driven > 0) {
      in.engineForce = drive / static_cast<float>(driven);
      // Traction control: never ask a tyre for more than its grip gives, which keeps the
      // ray-cast tyres from breaking into a slide under full throttle.
      if (s && s->grounded) {
        // The cap grows with the load on the wheel. A wheel in the air has no load to go by and
        // keeps its full share of the drive.
        float grip = std::max(tractionLimit, 0.0f) * w.grip * s->suspensionForce;
        in.engineForce = Clamp(in.engineForce, -grip, grip);
      }
    }
    // brakeTotal and rollingResistance are for the whole car, so each wheel gets an equal part;
    // the handbrake is shared among the unsteered wheels only.
    in.brakeForce = brakeTotal / wheelsN;
    if (coasting) in.brakeForce = rollingResistance / wheelsN;
    if (!w.steer && hand > 0.0f && rear > 0) {
      // Drive is cut on these wheels so that they can lock, and the lowered friction lets the tail
      // slide: half a pull with a handbrakeGrip of 0.4 gives a scale of 0.7.
      in.engineForce = 0.0f;
      in.brakeForce += handbrakeForce * hand / static_cast<float>(rear);
      in.frictionScale = math::Lerp(1.0f, handbrakeGrip, hand);
    }
    in.steerRadians = w.steer ? steerNow_ * math::kDeg2Rad : 0.0f;
    world.SetVehicleInput(*body_, i, in);
    lastInputs_[i] = in;
  }

  // Air pushes back with the square of the speed, and presses a moving car onto the road.
  Vector3 velocity = body_->velocity;
  float speedSq = glm::dot(velocity, velocity);
  if (speedSq > 1e-6f) body_->AddForce(-velocity * std::sqrt(speedSq) * airDrag);
  // With no wheel on the ground the car's own down may point anywhere, so a tumbling car is not
  // pushed along it.
  if (groundedWheels() > 0) body_->AddForce(-transform()->up() * downforce * speedSq);
  // Boost pushes the body directly, past the gearbox and the traction cap; the governor still
  // fades it out at the raised limit.
  if (boosting_) body_->AddForce(transform()->forward() * boostForce * governor);
}

// ---------------------------------------------------------------- recovery

void VehicleController::ResetCar() {
  float roll = rollAngle();
  bool onSide = roll > kResetRollLow && roll < kResetRollHigh;
  // The request is ignored unless the car is slow, tipped over now and has gathered more than 3 s
  // in that state, so it cannot serve to hop a car that is upright.
  if (!(speed() < kResetSpeed && onSide && resetTime > kResetAfter)) return;
  Transform& t = *transform();
  // Keep the heading, lose the roll and pitch, and drop it back on its wheels from a little
  // above, so the body never starts inside the road.
  float yaw = t.eulerAngles().y;
  t.SetPosition(t.position() + Vector3(0.0f, 1.0f, 0.0f));
  t.SetRotation(math::Euler({0.0f, yaw, 0.0f}));
  if (body_) {
    // The old motion would otherwise carry on from the new pose and could tip the car again.
    body_->velocity = Vector3(0.0f);
    body_->angularVelocity = Vector3(0.0f);
  }
  resetTime = 0.0f;
}

}  // namespace cw
