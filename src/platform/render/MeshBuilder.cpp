/*
 * Builds triangle meshes in memory from a mesh name and its parameters. BuildMesh parses the name
 * and hands the values to one of the shape functions, which append vertices with Add, join them by
 * index and measure the result with ComputeBounds. Corners are listed so that the winding agrees
 * with the stored normal, because the renderer culls by winding. Where faces need different
 * normals or texture coordinates at one point, that point is stored more than once.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/AssetName.h"

namespace cw {

// The centre is that of the axis-aligned box and the radius reaches the farthest vertex from it,
// so the sphere encloses the mesh without having to be the smallest one. A 1 x 1 x 1 box gets
// sqrt(0.75), about 0.87. It must run after the last vertex is added.
void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsCenter = {0, 0, 0};
    boundsRadius = 0;
    return;
  }
  Vector3 lo = vertices[0].position, hi = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter = (lo + hi) * 0.5f;
  float r2 = 0;
  for (const MeshVertex& v : vertices) {
    Vector3 d = v.position - boundsCenter;
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius = std::sqrt(r2);
}

namespace meshes {

namespace {

// Two triangles over a, b, c, d given in order around the quad.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t Add(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

}  // namespace

MeshData Box(Vector3 size) {
  MeshData m;
  Vector3 h = size * 0.5f;
  // Each face: its normal and two in-face axes u, v with u x v = normal, so that going
  // (-u,-v) -> (+u,-v) -> (+u,+v) -> (-u,+v) winds outwards. Seen from outside, v runs to the
  // right and u up, so the texture's s follows v and t follows u.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[6] = {
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // front (towards -z)
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // back
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  // left
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // right
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // bottom
  };
  for (const Face& f : faces) {
    // Works in a cube from -1 to 1 and scales per axis by the half size. For size (2, 4, 6), the
    // top face's corner(-1, -1) is (-1, 1, -1) times (1, 2, 3), which is (-1, 2, -3).
    auto corner = [&](float su, float sv) { return (f.n + f.u * su + f.v * sv) * h; };
    std::uint32_t a = Add(m, corner(-1, -1), f.n, {0, 0});
    std::uint32_t b = Add(m, corner(1, -1), f.n, {0, 1});
    std::uint32_t c = Add(m, corner(1, 1), f.n, {1, 1});
    std::uint32_t d = Add(m, corner(-1, 1), f.n, {1, 0});
    AddQuad(m, a, b, c, d);
  }
  m.ComputeBounds();
  return m;
}

// The side has segments + 1 columns: the last lies on the first but carries t = 1 instead of 0, so
// the texture does not run backwards across the seam. Bottom vertices get even indices and top
// ones odd. The caps repeat the rim because their normals point along y.
MeshData Cylinder(int segments, float radius, float height) {
  segments = std::clamp(segments, 3, 256);
  MeshData m;
  float half = height * 0.5f;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float a = t * 2.0f * math::kPi;
    Vector3 n(std::cos(a), 0, std::sin(a));
    Add(m, n * radius + Vector3(0, -half, 0), n, {t, 0});
    Add(m, n * radius + Vector3(0, half, 0), n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // Angle grows from +x towards +z, so up-then-along winds outwards.
    AddQuad(m, b0, t0, t1, b1);
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? -half : half;
    Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    std::uint32_t center = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * math::kPi;
      Add(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
      std::uint32_t p = first + i, q = first + i + 1;
      // From +x towards +z the order centre, p, q faces -y, which suits the bottom; the top needs
      // it reversed.
      if (cap == 0) {
        m.indices.insert(m.indices.end(), {center, p, q});
      } else {
        m.indices.insert(m.indices.end(), {center, q, p});
      }
    }
  }
  m.ComputeBounds();
  return m;
}

// A grid of rings + 1 rows by segments + 1 columns, with the seam column doubled as in Cylinder.
// The vertices of a pole row coincide, so one triangle of each quad touching a pole has no area.
// With 24 segments and 16 rings there are 25 * 17 = 425 vertices.
MeshData Sphere(int segments, int rings, float radius) {
  segments = std::clamp(segments, 3, 256);
  rings = std::clamp(rings, 2, 256);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float polar = v * math::kPi;  // 0 at the bottom pole
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2.0f * math::kPi;
      Vector3 n(std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a));
      Add(m, n * radius, n, {u, v});
    }
  }
  std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      AddQuad(m, a, d, c, b);
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData Plane(float size, int cells) {
  // At 512 cells there are 513 * 513 = 263169 vertices, more than 16-bit indices could address.
  cells = std::clamp(cells, 1, 512);
  MeshData m;
  float half = size * 0.5f;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(cells);
      float v = static_cast<float>(z) / static_cast<float>(cells);
      Add(m, {-half + u * size, 0, -half + v * size}, {0, 1, 0}, {u, v});
    }
  }
  std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      std::uint32_t a = z * row + x, b = a + row, c = b + 1, d = a + 1;
      AddQuad(m, a, b, c, d);
    }
  }
  m.ComputeBounds();
  return m;
}

MeshData Quad() {
  MeshData m;
  Vector3 n(0, 0, -1);
  std::uint32_t a = Add(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  std::uint32_t b = Add(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  std::uint32_t c = Add(m, {0.5f, 0.5f, 0}, n, {1, 1});
  std::uint32_t d = Add(m, {0.5f, -0.5f, 0}, n, {1, 0});
  AddQuad(m, a, b, c, d);
  m.ComputeBounds();
  return m;
}

namespace {

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape its direction
  // there. For the values 0, 1, 2, 3 it gives 1.5 at t = 0.5.
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

MeshData Ribbon(const std::vector<Vector3>& points, float width, int subdivisions, bool closed,
                Vector3 up) {
  MeshData m;
  // Repeated points would give a zero tangent and a ribbon that folds over itself.
  std::vector<Vector3> pts;
  for (const Vector3& p : points)
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
  // A closed curve wraps round by itself, so a last point that repeats the first is dropped.
  if (closed && pts.size() > 2 && glm::distance(pts.front(), pts.back()) <= 1e-5f) pts.pop_back();
  if (pts.size() < 2 || width <= 0) return m;
  subdivisions = std::clamp(subdivisions, 1, 64);
  int n = static_cast<int>(pts.size());
  // Neighbours past the ends: a closed curve wraps, so -1 of 4 points is 3, and an open one
  // repeats its end point.
  auto at = [&](int i) {
    if (closed) return pts[((i % n) + n) % n];
    return pts[std::clamp(i, 0, n - 1)];
  };
  std::vector<Vector3> samples;
  int spans = closed ? n : n - 1;
  for (int i = 0; i < spans; ++i) {
    for (int s = 0; s < subdivisions; ++s) {
      float t = static_cast<float>(s) / static_cast<float>(subdivisions);
      samples.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
    }
  }
  // The loops stop short of t = 1, so the end is added here. Four open points at 8 subdivisions
  // make 3 * 8 + 1 = 25 samples.
  samples.push_back(closed ? samples.front() : pts.back());

  float along = 0.0f;
  int count = static_cast<int>(samples.size());
  for (int i = 0; i < count; ++i) {
    Vector3 prev = samples[std::max(i - 1, 0)];
    Vector3 next = samples[std::min(i + 1, count - 1)];
    // The first and last samples coincide on a closed curve. Giving both the same neighbours gives
    // them the same tangent, so the edges meet at the seam.
    if (closed && (i == 0 || i == count - 1)) {
      prev = samples[count - 2];
      next = samples[1];
    }
    Vector3 tangent = next - prev;
    if (glm::length(tangent) < 1e-6f) tangent = Vector3(0, 0, 1);
    tangent = glm::normalize(tangent);
    Vector3 side = glm::cross(up, tangent);
    // A curve that climbs straight along `up` has no side; any horizontal one will do.
    side = glm::length(side) < 1e-6f ? Vector3(1, 0, 0) : glm::normalize(side);
    Vector3 normal = glm::normalize(glm::cross(tangent, side));
    // A road 4 wide and 20 long ends at v = 5.
    if (i > 0) along += glm::distance(samples[i], samples[i - 1]);
    float v = along / width;
    Add(m, samples[i] - side * (width * 0.5f), normal, {0, v});
    Add(m, samples[i] + side * (width * 0.5f), normal, {1, v});
  }
  for (int i = 0; i + 1 < count; ++i) {
    std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    AddQuad(m, l0, l1, r1, r0);
  }
  m.ComputeBounds();
  return m;
}

}  // namespace meshes

// The part before the '/' is not checked here. A ribbon with fewer than two distinct points comes
// back empty, yet still counts as known.
MeshData BuildMesh(const std::string& assetId, bool* known) {
  AssetName a = AssetName::Parse(assetId);
  if (known) *known = true;
  if (a.name == "box" || a.name == "cube") {
    return meshes::Box({a.Float("x", 1), a.Float("y", 1), a.Float("z", 1)});
  }
  if (a.name == "cylinder") {
    return meshes::Cylinder(a.Int("segments", 24), a.Float("radius", 0.5f),
                            a.Float("height", 2.0f));
  }
  if (a.name == "sphere") {
    return meshes::Sphere(a.Int("segments", 24), a.Int("rings", 16), a.Float("radius", 0.5f));
  }
  if (a.name == "plane") return meshes::Plane(a.Float("size", 10.0f), a.Int("cells", 1));
  if (a.name == "quad") return meshes::Quad();
  if (a.name == "ribbon") {
    return meshes::Ribbon(ParsePoints(a.String("points", "")), a.Float("width", 1.0f),
                          a.Int("subdivisions", 8), a.Bool("closed", false));
  }
  if (known) *known = false;
  return meshes::Box();
}

}  // namespace cw
