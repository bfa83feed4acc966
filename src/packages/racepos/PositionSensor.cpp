#include "packages/racepos/PositionSensor.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace cw {

void PositionSensor::Reflect(TypeBuilder<PositionSensor>& t) {
  t.Field("thisPosition", &PositionSensor::thisPosition)
      .Field("lastPosition", &PositionSensor::lastPosition)
      .Field("nextPosition", &PositionSensor::nextPosition)
      .Field("isFirst", &PositionSensor::isFirst)
      .Field("isLast", &PositionSensor::isLast)
      .Field("width", &PositionSensor::width);
}

bool PositionSensor::Crossed(Vector3 from, Vector3 to) const {
  Vector3 forward3 = transform()->forward();
  Vector2 forward(forward3.x, forward3.z);
  if (glm::length(forward) < 1e-6f) return false;
  forward = glm::normalize(forward);
  Vector3 centre3 = transform()->position();
  Vector2 centre(centre3.x, centre3.z);
  Vector2 a(from.x, from.z);
  Vector2 b(to.x, to.z);
  // Signed distances along the racing direction: behind the line, then on or past it.
  float before = glm::dot(a - centre, forward);
  float after = glm::dot(b - centre, forward);
  if (!(before < 0.0f && after >= 0.0f)) return false;
  // Where the move meets the line, measured across the road from the post.
  Vector2 across(-forward.y, forward.x);
  Vector2 move = b - a;
  float t = before / (before - after);
  Vector2 hit = a + move * t;
  return std::abs(glm::dot(hit - centre, across)) <= width * 0.5f;
}

}  // namespace cw
