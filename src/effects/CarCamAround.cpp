/*
 * Each LateUpdate advances an angle, works out a point on the circle around the target, moves part
 * of the way there and looks at the target.
 */
#include "effects/CarCamAround.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// An absolute height: the target's own y is not added.
constexpr float kWantedHeight = 1.25f;

}  // namespace

void CarCamAround::Reflect(TypeBuilder<CarCamAround>& t) {
  t.Field("target", &CarCamAround::target)
      .Field("distance", &CarCamAround::distance)
      .Field("heightDamping", &CarCamAround::heightDamping)
      .Field("rotationDamping", &CarCamAround::rotationDamping)
      .Field("wantedRotationAngle", &CarCamAround::wantedRotationAngle)
      .Field("rot", &CarCamAround::rot);
}

void CarCamAround::LateUpdate() {
  if (!target) return;
  float dt = Time::deltaTime();
  rot += dt;
  // Starts at -45 degrees when rot is 0 and reaches -135 after 3 seconds.
  wantedRotationAngle = -30.0f * rot - 45.0f;
  Transform& self = *transform();
  Vector3 focus = target->transform().position();
  Vector3 around = math::Euler({0.0f, wantedRotationAngle, 0.0f}) * Vector3(0.0f, 0.0f, 1.0f);
  Vector3 here = self.position();
  Vector3 wanted = focus - around * distance;
  // The clamp keeps a long frame from overshooting. At dt 0.02 and damping 2 this takes 0.04 of
  // the height gap, and the next step applies 0.2 of that.
  wanted.y = here.y + (kWantedHeight - here.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  self.SetPosition(here + (wanted - here) * std::clamp(10.0f * dt, 0.0f, 1.0f));
  self.LookAt(focus);
}

}  // namespace cw
