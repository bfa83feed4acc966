/*
 * Keeps one wheel's contact, slip, spin and skid marks in step with the physics and poses its
 * object from them. The rest pose is captured once, relative to the chassis. TakeStep then turns a
 * physics step's result into spring length, spin angle and skid state, and Place reads those to
 * set the object's world position and rotation. Place does nothing before the capture.
 */
#include "packages/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& t) {
  t.Field("radius", &VehicleWheel::radius)
      .Field("suspensionDistance", &VehicleWheel::suspensionDistance)
      .Field("suspensionTravel", &VehicleWheel::suspensionTravel)
      .Field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
      .Field("dampingCompression", &VehicleWheel::dampingCompression)
      .Field("dampingRelaxation", &VehicleWheel::dampingRelaxation)
      .Field("grip", &VehicleWheel::grip)
      .Field("rollInfluence", &VehicleWheel::rollInfluence)
      .Field("steer", &VehicleWheel::steer)
      .Field("drive", &VehicleWheel::drive)
      .Field("skidThreshold", &VehicleWheel::skidThreshold);
}

float VehicleWheel::rpm() const {
  // Degrees per second over 360 are turns per second, times 60 turns per minute: 1686 degrees per
  // second is 281 rpm.
  return spinRate_ / 360.0f * 60.0f;
}

void VehicleWheel::CaptureRestPose(const Transform& chassis) {
  if (poseCaptured_) return;
  const Transform& t = *transform();
  Quaternion inverse = glm::inverse(chassis.rotation());
  restPosition_ = inverse * (t.position() - chassis.position());
  restRotation_ = inverse * t.rotation();
  // With the spring at its rest length, Place keeps the wheel at its rest height until a step says
  // otherwise.
  suspensionLength_ = suspensionDistance;
  poseCaptured_ = true;
}

void VehicleWheel::TakeStep(const VehicleWheelState& state, float surfaceSpeed, float dt) {
  grounded_ = state.grounded;
  if (grounded_) {
    suspensionLength_ = state.suspensionLength;
    sidewaysSlip_ = std::abs(state.sidewaysSpeed);
    forwardSlip_ = std::abs(surfaceSpeed - state.forwardSpeed);
    spinRate_ = surfaceSpeed / std::max(radius, 0.01f) * math::kRad2Deg;
  } else {
    // In the air the spring hangs at rest and the tyre keeps turning as it was.
    suspensionLength_ = suspensionDistance;
    sidewaysSlip_ = 0.0f;
    forwardSlip_ = 0.0f;
  }
  spin_ = math::Repeat(spin_ + spinRate_ * dt, 360.0f);
  float threshold = std::max(skidThreshold, 1e-3f);
  skidding_ = grounded_ && (sidewaysSlip_ > threshold || forwardSlip_ > 2.0f * threshold);
  skidAmount_ = 0.0f;
  if (skidding_) {
    // Forward slip is weighed against twice the threshold. At threshold 2, sideways 3 and forward
    // 1 give max(1.5, 0.25) = 1.5, so the amount is 0.5; a hardness of 1.05 is lifted to 0.1.
    float hardness = std::max(sidewaysSlip_ / threshold, forwardSlip_ / (2.0f * threshold));
    skidAmount_ = std::clamp(hardness - 1.0f, 0.1f, 1.0f);
    LayMark(state, skidAmount_);
  }
  // Updated after LayMark, which needs the previous step's value to decide whether the mark starts
  // a strip.
  wasSkidding_ = skidding_;
}

void VehicleWheel::LayMark(const VehicleWheelState& state, float intensity) {
  if (marks_.size() >= kSkidMarkLimit) marks_.erase(marks_.begin());
  SkidMark mark;
  // Just above the road, so the renderer's strip does not fight with the surface.
  mark.point = state.contactPoint + state.contactNormal * 0.02f;
  mark.normal = state.contactNormal;
  mark.intensity = intensity;
  mark.startsStrip = !wasSkidding_;
  marks_.push_back(mark);
}

void VehicleWheel::Place(const Transform& chassis, float steerDegrees) {
  if (!poseCaptured_) return;
  Quaternion r = chassis.rotation();
  // A compressed spring lifts the wheel: rest 0.2 and length 0.15 move it 0.05 up the chassis' own
  // axis.
  Vector3 local = restPosition_ + Vector3(0.0f, suspensionDistance - suspensionLength_, 0.0f);
  Transform& t = *transform();
  t.SetPosition(chassis.position() + r * local);
  // Steering and spin turn about the chassis' axes, before the wheel's own rest turn (a
  // right-hand wheel is often modelled turned round).
  Quaternion turn = steer ? math::AngleAxis(steerDegrees, {0, 1, 0}) : math::Identity();
  t.SetRotation(r * turn * math::AngleAxis(spin_, {1, 0, 0}) * restRotation_);
}

}  // namespace cw
