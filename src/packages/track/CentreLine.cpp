/*
 * Turns a closed loop of control points into evenly spaced points and answers questions by
 * distance along them. The constructor samples a Catmull-Rom curve finely, measures it, then walks
 * the samples to lay points one step apart; the queries read only those points, with straight
 * lines between them. DirectionAt builds on PointAt and RightAt on DirectionAt, so the wrapping
 * round the lap serves all three. Controls without a usable length leave the line empty, and the
 * queries then give fixed defaults.
 */
#include "packages/track/CentreLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "packages/track/TrackLimits.h"

namespace cw {

namespace {

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t;
  float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

float FlatDistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector2 q(p.x, p.z), u(a.x, a.z), v(b.x, b.z);
  Vector2 ab = v - u;
  float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point between the ends; when both ends coincide, t is 0 and the
  // division by zero is avoided.
  float t = len2 > 0.0f ? std::clamp(glm::dot(q - u, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(q - (u + ab * t));
}

// Fine enough that the even walk below follows the curve to within centimetres.
constexpr int kSamplesPerSpan = 48;

// The curve through the controls in short straight pieces, closed back at the first.
std::vector<Vector3> FineSamples(const std::vector<Vector3>& controls) {
  int n = static_cast<int>(controls.size());
  std::vector<Vector3> fine;
  fine.reserve(static_cast<std::size_t>(n) * kSamplesPerSpan + 1);
  // Wraps both ways: with 4 controls, -1 gives 3 and 5 gives 1. The second remainder is there
  // because % keeps a negative sign.
  auto at = [&](int i) { return controls[((i % n) + n) % n]; };
  for (int i = 0; i < n; ++i)
    for (int s = 0; s < kSamplesPerSpan; ++s)
      fine.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                static_cast<float>(s) / kSamplesPerSpan));
  fine.push_back(fine.front());
  return fine;
}

float LengthOf(const std::vector<Vector3>& fine) {
  float total = 0.0f;
  for (std::size_t i = 1; i < fine.size(); ++i) total += glm::distance(fine[i - 1], fine[i]);
  return total;
}

}  // namespace

float CentreLine::Measure(const std::vector<Vector3>& controls) {
  if (controls.size() < 2) return 0.0f;
  float total = LengthOf(FineSamples(controls));
  // A NaN total is reported as infinity too, so that a test against an upper limit catches it; NaN
  // itself would compare false.
  return std::isfinite(total) ? total : std::numeric_limits<float>::infinity();
}

CentreLine::CentreLine(const std::vector<Vector3>& controls, float step)
    : step_(std::max(step, 0.1f)) {
  // Both NaN and infinity pass through the max above.
  if (!std::isfinite(step_)) step_ = 1.0f;
  if (controls.size() < 2) return;
  std::vector<Vector3> fine = FineSamples(controls);
  float total = LengthOf(fine);
  if (!std::isfinite(total) || total <= 0.0f) return;
  // A whole number of steps round the lap, so the last step meets the first point.
  float steps = std::round(total / step_);
  // The limit is tested while the count is still a float, as converting one too large for an int
  // is undefined.
  int count = steps >= static_cast<float>(track_limits::kMaxLinePoints)
                  ? track_limits::kMaxLinePoints
                  : std::max(3, static_cast<int>(steps));
  // A lap of 100 with a step of 3 gets 33 steps, so the step becomes about 3.03.
  step_ = total / static_cast<float>(count);
  length_ = total;

  float walked = 0.0f;
  std::size_t segment = 1;
  for (int k = 0; k < count; ++k) {
    float target = k * step_;
    // The targets only grow, so segment and walked carry over from point to point and the samples
    // are walked once.
    while (segment + 1 < fine.size() &&
           walked + glm::distance(fine[segment - 1], fine[segment]) < target) {
      walked += glm::distance(fine[segment - 1], fine[segment]);
      ++segment;
    }
    float span = glm::distance(fine[segment - 1], fine[segment]);
    float t = span > 0.0f ? std::clamp((target - walked) / span, 0.0f, 1.0f) : 0.0f;
    points_.push_back(glm::mix(fine[segment - 1], fine[segment], t));
  }
}

Vector3 CentreLine::PointAt(float distance) const {
  if (points_.empty()) return {0, 0, 0};
  const int n = static_cast<int>(points_.size());
  float d = math::Repeat(std::isfinite(distance) ? distance : 0.0f, length_);
  float index = d / step_;
  // The wrapped distance lies on the lap, but rounding may put it a hair past the end; the
  // index is kept inside the list whatever arrives, and only then made a whole number.
  float whole = std::floor(index);
  // Written as a negation so that NaN ends up here as well.
  if (!(whole >= 0.0f)) whole = 0.0f;
  if (whole > static_cast<float>(n)) whole = static_cast<float>(n);
  float t = index - whole;
  if (!(t >= 0.0f && t <= 1.0f)) t = 0.0f;
  // The remainder turns an index equal to n into the first point.
  int i = static_cast<int>(whole) % n;
  int j = (i + 1) % n;
  return glm::mix(points_[i], points_[j], t);
}

Vector3 CentreLine::DirectionAt(float distance) const {
  // Looking half a step to either side lets the direction change gradually past a point, where the
  // direction of a single piece would jump.
  Vector3 d = PointAt(distance + step_ * 0.5f) - PointAt(distance - step_ * 0.5f);
  return glm::length(d) > 1e-6f ? glm::normalize(d) : Vector3(0, 0, 1);
}

Vector3 CentreLine::RightAt(float distance) const {
  // Up crossed with a forward of +z gives +x; a vertical direction has no side and falls back to
  // +x.
  Vector3 side = glm::cross(Vector3(0, 1, 0), DirectionAt(distance));
  return glm::length(side) > 1e-6f ? glm::normalize(side) : Vector3(1, 0, 0);
}

float CentreLine::DistanceTo(Vector3 p) const {
  float best = std::numeric_limits<float>::max();
  std::size_t n = points_.size();
  // The piece from the last point back to the first is measured too, and heights are ignored.
  for (std::size_t i = 0; i < n; ++i)
    best = std::min(best, FlatDistanceToSegment(p, points_[i], points_[(i + 1) % n]));
  return n ? best : 0.0f;
}

}  // namespace cw
