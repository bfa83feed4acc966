/*
 * Steers a camera round a focus point from one frame of input at a time. LateUpdate picks the
 * input, Steer changes yaw, pitch, pan and distance by it, and Place turns these four and the
 * target's position into the camera's position and rotation.
 */
#include "race/ReplayCamera.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "race/ReplayDirector.h"

namespace cw {

namespace {
// 1 or 0, so that the difference of two opposite keys gives a direction, and both held cancel out.
float Held(const InputFrame& in, const char* key) {
  return in.held.count(key) ? 1.0f : 0.0f;
}
}  // namespace

void ReplayCamera::Reflect(TypeBuilder<ReplayCamera>& t) {
  t.Field("director", &ReplayCamera::director)
      .Field("target", &ReplayCamera::target)
      .Field("distance", &ReplayCamera::distance)
      .Field("yaw", &ReplayCamera::yaw)
      .Field("pitch", &ReplayCamera::pitch)
      .Field("pan", &ReplayCamera::pan)
      .Field("turnSpeed", &ReplayCamera::turnSpeed)
      .Field("dragTurn", &ReplayCamera::dragTurn)
      .Field("panSpeed", &ReplayCamera::panSpeed)
      .Field("zoomSpeed", &ReplayCamera::zoomSpeed);
}

void ReplayCamera::Start() {
  if (!target) target = GameObject::FindWithTag(kPlayerTag);
  if (target) yaw = target->transform().eulerAngles().y;
}

void ReplayCamera::LateUpdate() {
  Engine* engine = gameObject()->engine();
  const InputFrame* live = director ? director->liveInput() : nullptr;
  InputFrame own;
  if (!live) {
    own = engine->input().Capture();
    live = &own;
  }
  Steer(*live, engine->unscaledDeltaTime());
}

void ReplayCamera::Steer(const InputFrame& in, float seconds) {
  bool panning = in.held.count("Left Shift") > 0;
  // The frame of the press itself does not drag, so whatever pointerDelta it carries moves
  // nothing.
  if (in.pointerDown && !in.pointerPressed) {
    if (panning) {
      Vector3 right = math::AngleAxis(yaw, {0, 1, 0}) * Vector3(1, 0, 0);
      Vector3 ahead = math::AngleAxis(yaw, {0, 1, 0}) * Vector3(0, 0, 1);
      // Farther out, the same drag covers more ground: 100 pixels move the focus 2.4 m at distance
      // 12 and 30 m at 150.
      float scale = distance * 0.002f;
      pan -= right * (in.pointerDelta.x * scale);
      pan += ahead * (in.pointerDelta.y * scale);
    } else {
      yaw += in.pointerDelta.x * dragTurn;
      pitch += in.pointerDelta.y * dragTurn;
    }
  }
  yaw += (Held(in, "Right") - Held(in, "Left")) * turnSpeed * seconds;
  pitch += (Held(in, "Up") - Held(in, "Down")) * turnSpeed * seconds;
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  // Worked out again, as a drag or the arrow keys may have changed yaw above.
  Vector3 right = math::AngleAxis(yaw, {0, 1, 0}) * Vector3(1, 0, 0);
  Vector3 ahead = math::AngleAxis(yaw, {0, 1, 0}) * Vector3(0, 0, 1);
  pan += right * ((Held(in, "D") - Held(in, "A")) * panSpeed * seconds);
  pan += ahead * ((Held(in, "W") - Held(in, "S")) * panSpeed * seconds);
  distance += (Held(in, "E") - Held(in, "Q")) * zoomSpeed * seconds;
  distance = std::clamp(distance, kMinDistance, kMaxDistance);
  if (in.pressed.count("R")) {
    pan = {0, 0, 0};
    if (target) yaw = target->transform().eulerAngles().y;
  }
  Place();
}

void ReplayCamera::Place() {
  Vector3 focus = pan + (target ? target->transform().position() : Vector3(0, 0, 0));
  // Pitch is applied first and yaw about the upright axis after it, which keeps the horizon level.
  // At yaw 0, pitch 22 and distance 12 the eye is 4.5 above the focus and 11.1 behind it.
  Quaternion turn = math::AngleAxis(yaw, {0, 1, 0}) * math::AngleAxis(pitch, {1, 0, 0});
  Vector3 eye = focus + turn * Vector3(0, 0, -distance);
  transform()->SetPosition(eye);
  transform()->SetRotation(turn);
}

}  // namespace cw
