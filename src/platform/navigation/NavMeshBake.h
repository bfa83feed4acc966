#pragma once

#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace cw {

class Collider;

// The fixed colliders of a scene as one triangle soup in world space, wound so that the
// surfaces face out of their shapes (a mesh's faces up).
struct NavMeshGeometry {
  std::vector<float> vertices;  // x, y, z each
  std::vector<int> triangles;   // three vertex indices each
};

// The colliders a bake reads: active, enabled, no trigger, no Rigidbody on them or above them,
// not on an agent's object or below it. In scene order.
std::vector<const Collider*> StaticColliders(const Engine& engine);
NavMeshGeometry CollectGeometry(const std::vector<const Collider*>& colliders);

// Voxelises the geometry and builds one Detour tile of it. False, saying why, when nothing
// walkable is left.
bool BakeTile(const NavMeshGeometry& geometry, const NavMeshBakeSettings& settings,
              std::vector<unsigned char>* tile, int* polygons, std::string* why);

}  // namespace cw
