#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw {

// Left-handed, +y up, +z forward: the rotation maths is the same as glm's, only the meaning of
// "right" (rotation * +x) and the handedness of the picture differ, which the renderer handles.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Quaternion Identity() {
  return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}
inline Quaternion AngleAxis(float degrees, Vector3 axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}
// Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(Vector3 degrees);
// The inverse of Euler(), each angle in 0..360.
Vector3 EulerAngles(Quaternion q);
// A rotation whose +z looks along `forward` with +y as close to `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
float Clamp01(float v);
float Repeat(float t, float length);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace math
}  // namespace cw
