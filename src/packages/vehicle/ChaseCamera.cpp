/*
 * Keeps a heading and a height that ease towards the car's and rebuilds the view from them each
 * frame, so only those two lag while the ground distance behind the car stays fixed. Snap clears
 * placed_, which makes Follow copy both straight from the car; with no car found placed_ stays
 * false, so the first frame that has one snaps too.
 */
#include "packages/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// The shortest way from one heading to another, degrees.
float DeltaAngle(float from, float to) {
  // Repeat brings the difference into 0..360 and the upper half becomes a negative turn: 350 to 10
  // gives 20, 10 to 350 gives 340 and so -20.
  float d = math::Repeat(to - from, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

void ChaseCamera::Reflect(TypeBuilder<ChaseCamera>& t) {
  t.Field("target", &ChaseCamera::target)
      .Field("TPSDistance", &ChaseCamera::TPSDistance)
      .Field("TPSHeight", &ChaseCamera::TPSHeight)
      .Field("TPSLookHeight", &ChaseCamera::TPSLookHeight)
      .Field("TPSHeightDamping", &ChaseCamera::TPSHeightDamping)
      .Field("TPSRotationDamping", &ChaseCamera::TPSRotationDamping);
}

GameObject* ChaseCamera::FindTarget() {
  if (!target) {
    if (Engine* engine = gameObject()->engine()) target = engine->FindWithTag(kPlayerTag);
  }
  return target;
}

void ChaseCamera::Snap() {
  placed_ = false;
  Follow(0.0f);
}

void ChaseCamera::Follow(float dt) {
  GameObject* car = FindTarget();
  if (!car) return;
  const Transform& t = car->transform();
  Vector3 carPosition = t.position();
  float wantYaw = t.eulerAngles().y;
  float wantHeight = carPosition.y + TPSHeight;
  if (!placed_) {
    yaw_ = wantYaw;
    height_ = wantHeight;
    placed_ = true;
  } else {
    // The clamp keeps a long frame from overshooting: at 3.5 per second, 0.02 s closes 7% of the
    // gap.
    yaw_ += DeltaAngle(yaw_, wantYaw) * math::Clamp01(TPSRotationDamping * dt);
    height_ += (wantHeight - height_) * math::Clamp01(TPSHeightDamping * dt);
  }
  Vector3 behind = math::Euler({0.0f, yaw_, 0.0f}) * Vector3(0.0f, 0.0f, -1.0f);
  Vector3 at = carPosition + behind * TPSDistance;
  at.y = height_;
  Transform& me = *transform();
  me.SetPosition(at);
  me.LookAt(carPosition + Vector3(0.0f, TPSLookHeight, 0.0f));
}

void ChaseCamera::LateUpdate() {
  Engine* engine = gameObject()->engine();
  Follow(engine ? engine->deltaTime() : 0.0f);
}

}  // namespace cw
