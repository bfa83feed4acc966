/*
 * Settles which triangles a collider has. Points set in code win, then the mesh field, then a
 * MeshRenderer on the same object; each source ends as a flat list cut to whole triangles.
 */
#include "platform/components/MeshCollider.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"

namespace cw {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  ReflectCollider(t);
  t.Field("mesh", &MeshCollider::mesh, &MeshCollider::Refresh)
      .Field("convex", &MeshCollider::convex, &MeshCollider::Refresh);
}

void MeshCollider::SetTriangles(std::vector<Vector3> triangles) {
  // An unfinished last triangle is dropped: 8 points become 6.
  triangles.resize(triangles.size() - triangles.size() % 3);
  triangles_ = std::move(triangles);
  Refresh();
}

std::vector<Vector3> MeshCollider::ResolveTriangles() const {
  if (!triangles_.empty()) return triangles_;
  Asset source = mesh;
  if (source.empty() && gameObject()) {
    if (const auto* renderer = gameObject()->GetComponent<MeshRenderer>()) source = renderer->mesh;
  }
  // With no source at all the answer is an empty list, not an error.
  if (source.empty()) return {};
  MeshData data = BuildMesh(source.id);
  std::vector<Vector3> out;
  out.reserve(data.indices.size());
  for (std::uint32_t index : data.indices)
    if (index < data.vertices.size()) out.push_back(data.vertices[index].position);
  out.resize(out.size() - out.size() % 3);
  return out;
}

}  // namespace cw
