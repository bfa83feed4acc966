#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/components/Collider.h"

namespace cw {

// The exact shape of a mesh (track surfaces, walls). Its triangles come from SetTriangles (the
// track builder hands them over in code), else from `mesh`, else from the object's
// MeshRenderer mesh. On a moving body (or with `convex`) the shape is the convex hull of the
// points, since the physics cannot move a hollow triangle soup.
class MeshCollider : public Collider {
 public:
  Asset mesh;
  bool convex = false;

  // Every three points are one triangle, in the object's local frame.
  void SetTriangles(std::vector<Vector3> triangles);
  const std::vector<Vector3>& triangles() const { return triangles_; }
  // The triangles the physics will use: the handed-over ones, else those of the mesh asset.
  std::vector<Vector3> ResolveTriangles() const;

  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vector3> triangles_;
};

}  // namespace cw
