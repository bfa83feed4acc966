#include "race/WaypointRing.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cw::waypoint_ring {

namespace {

void CollectBelow(const GameObject& parent, std::vector<GameObject*>& out) {
  for (const auto& child : parent.children()) {
    out.push_back(child.get());
    CollectBelow(*child, out);
  }
}

}  // namespace

std::vector<GameObject*> Below(const GameObject& container) {
  std::vector<GameObject*> ring;
  CollectBelow(container, ring);
  return ring;
}

float Navigate(const Transform& car, const std::vector<GameObject*>& ring, float reach,
               Progress progress) {
  const int count = static_cast<int>(ring.size());
  int& current = progress.currentWaypoint;
  if (count == 0 || current < 0 || current >= count || !ring[current]) return -1.0f;
  Vector3 ahead = ring[current]->transform().position();
  ahead.y = car.position().y;
  float d = glm::length(car.InverseTransformPoint(ahead));
  progress.wayPoint = ring[current >= 1 ? current - 1 : 0];
  if (d < reach) {
    ++current;
    ++progress.myWayPoint;
    if (current >= count) current = 0;
  }
  return d;
}

int AngleTo(const Transform& car, const GameObject* wayPoint) {
  if (!wayPoint) return 0;
  glm::dvec3 a = wayPoint->transform().forward();
  glm::dvec3 b = car.forward();
  double lengths = glm::length(a) * glm::length(b);
  if (lengths <= 1e-15) return 0;
  double cosine = std::clamp(glm::dot(a, b) / lengths, -1.0, 1.0);
  // The directions come from float rotations: a car turned by a whole 91 degrees reads a hair
  // under it, and would truncate to 90. A thousandth of a degree covers that rounding.
  return static_cast<int>(glm::degrees(std::acos(cosine)) + 1e-3);
}

}  // namespace cw::waypoint_ring
