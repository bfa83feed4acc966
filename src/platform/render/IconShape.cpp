/*
 * Signed distances, negative inside, for boxes, rounded boxes, thick segments and polygons.
 */
#include "platform/render/IconShape.h"

#include <algorithm>
#include <cmath>

namespace cw {

float SdBox(Vector2 p, Vector2 half) {
  Vector2 d = glm::abs(p) - half;
  // The first term counts outside the box, the second inside: half (1, 1) and p (0.5, 0) give d
  // (-0.5, -1), so the result is -0.5.
  return glm::length(glm::max(d, Vector2(0))) + std::min(std::max(d.x, d.y), 0.0f);
}

float SdRoundBox(Vector2 p, Vector2 half, float r) {
  return SdBox(p, half - Vector2(r)) - r;
}

float SdSegment(Vector2 p, Vector2 a, Vector2 b, float thickness) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - thickness;
}

// Exact distance to a closed polygon, convex or not.
float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // An edge that spans p's height and lies to one given side of it flips the sign; an odd number
    // of flips means inside.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

}  // namespace cw
