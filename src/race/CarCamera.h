#pragma once

#include "packages/vehicle/ChaseCamera.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The chase view of a track, on the main camera's root object: the package's ChaseCamera with
// the nitro pull-back added. While boost is on the view eases back from the car; afterwards it
// eases in again and snaps to the usual distance.
class CarCamera : public ChaseCamera {
 public:
  static constexpr float kRestDistance = 6.12f;
  static constexpr float kBoostDistance = 9.12f;

  bool boost = false;
  bool boostBack = false;

  void BoostingEffect();
  Routine NoBoostingEffect();
  // The easing, applied after each placing of the view.
  void EaseDistance();

  void LateUpdate() override;

  static void Reflect(TypeBuilder<CarCamera>& t);
};

}  // namespace cw
