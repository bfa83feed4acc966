#pragma once

#include <vector>

#include "platform/base/Math.h"

namespace cw {

// The middle of a closed road: a Catmull-Rom curve through the control points, walked in even
// steps so that everything laid along it (road, barriers, waypoints, sensor rows) can be
// placed by distance from the first control point.
class CentreLine {
 public:
  // A line that cannot be walked (fewer than two points, no length, or one that does not fit
  // a float) has no points and no length. At most track_limits::kMaxLinePoints points are
  // laid, further apart where the step asked for would need more.
  CentreLine(const std::vector<Vector3>& controls, float step);

  // The length of the lap through the controls, without walking it: cheap enough to check a
  // file against before anything is built. Infinite where it does not fit a float.
  static float Measure(const std::vector<Vector3>& controls);

  float length() const { return length_; }
  // Evenly spaced, in driving order; the closing point (back at the first) is left out.
  const std::vector<Vector3>& points() const { return points_; }
  float step() const { return step_; }

  // Distances wrap round the lap, so -1 is a metre before the first control point. Any
  // distance gives a point of the line, one that is no number the first.
  Vector3 PointAt(float distance) const;
  Vector3 DirectionAt(float distance) const;  // unit length, along the driving direction
  Vector3 RightAt(float distance) const;      // unit length, level, across the road
  // The shortest level distance from `p` to the line.
  float DistanceTo(Vector3 p) const;

 private:
  std::vector<Vector3> points_;
  float step_ = 1.0f;
  float length_ = 0.0f;
};

}  // namespace cw
