#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangles wind so that (b - a) x (c - a) points out of the surface, which a left-handed
// camera sees clockwise: the renderer culls with clockwise front faces.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  Vector3 boundsCenter{0, 0, 0};
  float boundsRadius = 0.0f;  // around boundsCenter, for draw-distance culling
  void ComputeBounds();
};

namespace meshes {

// A 1 x 1 x 1 cube about the origin; each face carries the whole texture.
MeshData Box(Vector3 size = {1, 1, 1});
// Along +y, radius 0.5, height 2, with caps.
MeshData Cylinder(int segments = 24, float radius = 0.5f, float height = 2.0f);
// Radius 0.5.
MeshData Sphere(int segments = 24, int rings = 16, float radius = 0.5f);
// size x size in the xz plane, facing +y, cut into cells x cells squares.
MeshData Plane(float size = 10.0f, int cells = 1);
// 1 x 1 in the xy plane, facing -z (towards a camera that looks along +z).
MeshData Quad();
// A flat road of `width` through the points (a Catmull-Rom curve, `subdivisions` samples per
// span), facing the side of `up`. v runs along the curve in units of the width, so a texture
// tiles along it without stretching.
MeshData Ribbon(const std::vector<Vector3>& points, float width, int subdivisions = 8,
                bool closed = false, Vector3 up = {0, 1, 0});

}  // namespace meshes

// The mesh of an asset name ("mesh/box", "mesh/sphere?segments=32", ...). Unknown names give
// a box and `known` false, so that a missing model still shows where it stands.
MeshData BuildMesh(const std::string& assetId, bool* known = nullptr);

}  // namespace cw
