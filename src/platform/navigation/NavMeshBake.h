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
  // Per collider read, in the order given: what it is and the box round its triangles.
  struct Piece {
    const Collider* collider = nullptr;
    Vector3 min{0.0f}, max{0.0f};
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> pieces;
};

// The colliders a bake reads: active, enabled, no trigger, no Rigidbody on them or above them,
// not on an agent's object or below it. In scene order.
std::vector<const Collider*> StaticColliders(const Engine& engine);
NavMeshGeometry CollectGeometry(const std::vector<const Collider*>& colliders);

// The mesh is made of square tiles, so that a change to a few colliders rebuilds only the
// tiles round them, and a whole bake spreads over several threads.
struct NavMeshGrid {
  Vector3 min{0.0f}, max{0.0f};  // of all the geometry
  int tilesX = 0, tilesZ = 0;
  float tileSize = 0.0f;  // metres along a side
  float border = 0.0f;    // how far beyond its edge a tile looks, metres
};
NavMeshGrid GridFor(const NavMeshGeometry& geometry, const NavMeshBakeSettings& settings);
// The tiles whose ground a box (world space) can change; none when it leaves the grid.
bool TilesUnder(const NavMeshGrid& grid, Vector3 min, Vector3 max,
                std::vector<std::pair<int, int>>* tiles);
bool BoundsOf(const NavMeshGeometry& geometry, Vector3* min, Vector3* max);

// One tile's Detour data (allocated by Detour; whoever takes it frees it), or none when the
// tile has nothing walkable.
struct BakedTile {
  int x = 0, z = 0;
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};
// Voxelises the geometry under the given tiles and makes their polygons, on several threads.
std::vector<BakedTile> BakeTiles(const NavMeshGeometry& geometry,
                                 const NavMeshBakeSettings& settings, const NavMeshGrid& grid,
                                 const std::vector<std::pair<int, int>>& tiles);
std::vector<std::pair<int, int>> AllTiles(const NavMeshGrid& grid);

}  // namespace cw
