/*
 * Converts between Euler degrees and quaternions, builds look rotations and offers small scalar
 * helpers, all without shared state. Euler and EulerAngles assume the same rotation order, so a
 * change to one must be mirrored in the other.
 */
#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

namespace cw::math {

Quaternion Euler(Vector3 degrees) {
  Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
// fmod keeps the sign of its input, so -90 has 360 added and becomes 270. A result within 1e-4 of
// 360 becomes 0, so rounding noise below zero does not read as a full turn.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[col][row].
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin would give NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (glm::length(forward) < 1e-6f) return Identity();
  Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  // With `up` parallel to `forward` the cross product vanishes, so +x stands in for `up`.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Repeat(float t, float length) {
  // floor makes negative input wrap upwards: Repeat(-1, 3) is -1 + 3 = 2.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace cw::math
