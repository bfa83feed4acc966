#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Transform;
struct VehicleWheelState;

// One point of a skid mark, for the renderer: a strip runs through consecutive points until one
// starts a new strip.
struct SkidMark {
  Vector3 point{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float intensity = 0.0f;  // 0..1, how hard the tyre slid
  bool startsStrip = true;
};

// A wheel of a VehicleController, on a child object of the car placed where the wheel's centre
// sits when the spring is at rest. The controller moves the object (spring travel, steering,
// spin) and reads its slip after every physics step; whoever owns the car can read from it
// whether the wheel skidded on that step, and how hard.
class VehicleWheel : public Component {
 public:
  static constexpr std::size_t kSkidMarkLimit = 96;

  float radius = 0.34f;
  float suspensionDistance = 0.2f;  // spring length at rest
  float suspensionTravel = 0.3f;
  float suspensionStiffness = 30.0f;
  float dampingCompression = 2.4f;
  float dampingRelaxation = 3.8f;
  float grip = 1.6f;
  float rollInfluence = 0.1f;
  bool steer = false;  // turns with the steering
  bool drive = true;   // the engine drives it
  // Sideways slip (m/s) above which the wheel skids; forward slip skids above twice this.
  float skidThreshold = 2.0f;

  // ---- what the last physics step did
  bool isGrounded() const { return grounded_; }
  bool skidding() const { return skidding_; }  // it laid a skid mark
  // How hard it skidded, 0.1 (just past the threshold) .. 1 (at twice it); 0 while it grips.
  float skidAmount() const { return skidAmount_; }
  float rpm() const;
  // The latest points of this wheel's skid marks, oldest first.
  const std::vector<SkidMark>& skidMarks() const { return marks_; }
  void ClearSkidMarks() { marks_.clear(); }

  // ---- what the controller calls
  // The rest pose of the object in the chassis' frame (unscaled), taken when the controller
  // attaches; the wheel is placed from it afterwards.
  void CaptureRestPose(const Transform& chassis);
  Vector3 restPosition() const { return restPosition_; }
  // Takes one physics step's result. `surfaceSpeed` is how fast the tread moves (m/s): the
  // ground speed while the tyre rolls, 0 when it is locked, more when it spins.
  void TakeStep(const VehicleWheelState& state, float surfaceSpeed, float dt);
  // Puts the object where the physics has the wheel: spring travel, steering, spin.
  void Place(const Transform& chassis, float steerDegrees);

  static void Reflect(TypeBuilder<VehicleWheel>& t);

 private:
  void LayMark(const VehicleWheelState& state, float intensity);

  bool poseCaptured_ = false;
  Vector3 restPosition_{0.0f, 0.0f, 0.0f};
  Quaternion restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool grounded_ = false;
  bool skidding_ = false;
  bool wasSkidding_ = false;
  float skidAmount_ = 0.0f;
  float sidewaysSlip_ = 0.0f;
  float forwardSlip_ = 0.0f;
  float suspensionLength_ = 0.0f;
  float spin_ = 0.0f;      // degrees about the axle
  float spinRate_ = 0.0f;  // degrees per second
  std::vector<SkidMark> marks_;
};

}  // namespace cw
