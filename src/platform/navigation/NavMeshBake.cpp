/*
 * Turns the scene's fixed colliders into Detour tiles. StaticColliders picks them, CollectGeometry
 * makes triangles and one bounded piece for each collider, and GridFor lays a tile grid over the
 * bounds. BakeTiles then runs BakeOne over the requested tiles on several threads: pick the
 * triangles, voxelise, polygonise, pack. TilesUnder tells which tiles a changed piece touches, and
 * must use a border no narrower than the one the tiles are baked with. Tile data belongs to the
 * caller until a mesh takes it.
 */
#include "platform/navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/components/BoxCollider.h"
#include "platform/components/CapsuleCollider.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// Looks at the object and up through its parents, so a collider on a child of an agent does not
// become ground or wall to that agent.
bool OnAgent(const GameObject* object) {
  for (; object; object = object->parent())
    if (object->GetComponent<NavMeshAgent>()) return true;
  return false;
}

void AddStatic(const GameObject& object, std::vector<const Collider*>& out) {
  // An inactive object ends the descent, since its children cannot be active in the hierarchy
  // either.
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  for (const Collider* c : object.GetComponents<Collider>())
    if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody() && !OnAgent(&object))
      out.push_back(c);
  // Depth first in child order, so an unchanged scene gives the same list, which the caller
  // compares with the one it saw before.
  for (const auto& child : object.children()) AddStatic(*child, out);
}

// Adds a triangle so that its face points away from `inside` (Recast takes a surface as
// walkable by the side its winding faces).
void AddTriangle(NavMeshGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
  // Vertices are not shared between triangles; the three new ones sit at the end of the list.
  int base = static_cast<int>(g.vertices.size() / 3);
  for (Vector3 p : {a, b, c}) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
  g.triangles.insert(g.triangles.end(), {base, base + 1, base + 2});
}

// A box in the collider's frame: its centre and half extents, already scaled.
void AddBox(NavMeshGeometry& g, const Transform& t, Vector3 centre, Vector3 half) {
  Quaternion r = t.rotation();
  Vector3 origin = t.position() + r * centre;
  // Bits 0, 1 and 2 of the index choose the sign on x, y and z: corner 5 is +x, -y, +z.
  auto corner = [&](int i) {
    Vector3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    return origin + r * (s * half);
  };
  // Each face by the bit that is fixed on it and that bit's value.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      std::array<int, 4> quad{};
      int n = 0;
      // For axis 0 and side 0 this finds corners 0, 2, 4, 6. Taken as 0, 2, 6, 4 they go round the
      // face; in the order found, the outline would cross itself.
      for (int i = 0; i < 8; ++i)
        if (((i >> axis) & 1) == side) quad[n++] = i;
      // The four corners of a face in order round it: 0, 1, 3, 2 of the bits left.
      Vector3 a = corner(quad[0]), b = corner(quad[1]), c = corner(quad[3]), d = corner(quad[2]);
      // The middle of a face's diagonal, seen from the centre of the box, points out of that face
      // whatever the rotation.
      Vector3 outward = (a + c) * 0.5f - origin;
      AddTriangle(g, a, b, c, outward);
      AddTriangle(g, a, c, d, outward);
    }
  }
}

void AddMesh(NavMeshGeometry& g, const MeshCollider& mesh, const Transform& t) {
  std::vector<Vector3> points = mesh.ResolveTriangles();
  Vector3 scale = glm::abs(t.lossyScale());
  Quaternion r = t.rotation();
  Vector3 origin = t.position();
  // One or two points left over at the end form no triangle and are dropped.
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
    Vector3 a = origin + r * (points[i] * scale), b = origin + r * (points[i + 1] * scale),
            c = origin + r * (points[i + 2] * scale);
    // A surface of a mesh is meant to be stood on from above.
    AddTriangle(g, a, b, c, Vector3(0.0f, 1.0f, 0.0f));
  }
}

// Reduces a collider to triangles in world space. A kind not named here adds none.
void AddCollider(NavMeshGeometry& g, const Collider& c) {
  const Transform& t = *c.transform();
  // Mirroring scales count by their size alone; AddTriangle settles the winding afterwards.
  Vector3 scale = glm::abs(t.lossyScale());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    AddBox(g, t, box->center * scale, glm::abs(box->size) * scale * 0.5f);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // Round shapes stand in as the boxes round them: an obstacle a little too big is safe.
    float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
    // The largest axis scale counts for the whole sphere: radius 1 under scale (1, 2, 1) gives a
    // box of half extent 2.
    AddBox(g, t, sphere->center * scale, Vector3(r));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    // The two axes across the capsule: for direction 1 these are 2 and 0.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    Vector3 half(std::abs(capsule->radius) * across);
    // A capsule is at least as long as it is thick: radius 0.5 and height 2 give 1, while height
    // 0.5 would give 0.25 and stays at 0.5.
    half[axis] = std::max(half[axis], std::abs(capsule->height) * scale[axis] * 0.5f);
    AddBox(g, t, capsule->center * scale, half);
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    AddMesh(g, *mesh, t);
  }
}

// Recast's working data, freed together.
struct Work {
  // False turns off Recast's logging and timing; failures show in the return values.
  rcContext context{false};
  std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid{rcAllocHeightfield(),
                                                                 rcFreeHeightField};
  std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> compact{
      rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
  std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> contours{rcAllocContourSet(),
                                                                  rcFreeContourSet};
  std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> polys{rcAllocPolyMesh(), rcFreePolyMesh};
  std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> detail{rcAllocPolyMeshDetail(),
                                                                        rcFreePolyMeshDetail};
};

// Voxels along a tile's side, without the border: 64 metres at a cell size of 0.5.
constexpr int kTileCells = 128;

int BorderCells(const NavMeshBakeSettings& s) {
  // The agent's radius in whole cells plus 3 spare ones: 1.25 / 0.5 rounds up to 3, so the border
  // is 6 cells. Erosion eats the radius from the outer edge, and the border must absorb that.
  return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

rcConfig ConfigFor(const NavMeshGrid& grid, const NavMeshBakeSettings& s, int tx, int tz) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius are rounded up and the climb down, so rounding to voxels does not let an
  // agent through where it would not fit. The default settings give 20 cells of height, 5 of climb
  // and 3 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(24.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: at 0.5 metres a cell, 64 of them are a patch 4 by 4 metres, and smaller
  // islands are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  cfg.tileSize = kTileCells;
  // Each tile is voxelised with a border of its neighbours' ground, so that the walls near
  // its edge erode it as they would a mesh in one piece.
  cfg.borderSize = BorderCells(s);
  // 128 cells and a border of 6 on both sides make 140.
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;
  float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The box starts one border before the tile: at a border of 3 metres, tile 0 begins 3 metres
  // before the grid.
  cfg.bmin[0] = grid.min.x + static_cast<float>(tx) * grid.tileSize - border;
  // Tiles share the grid's full height, so they measure their voxels from the same floor and their
  // edges meet.
  cfg.bmin[1] = grid.min.y;
  cfg.bmin[2] = grid.min.z + static_cast<float>(tz) * grid.tileSize - border;
  cfg.bmax[0] = grid.min.x + static_cast<float>(tx + 1) * grid.tileSize + border;
  cfg.bmax[1] = grid.max.y;
  cfg.bmax[2] = grid.min.z + static_cast<float>(tz + 1) * grid.tileSize + border;
  return cfg;
}

// The triangles that reach into the tile's voxels, border included.
std::vector<int> TrianglesIn(const NavMeshGeometry& g, const rcConfig& cfg) {
  std::vector<int> out;
  const float* v = g.vertices.data();
  for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + 3 * g.triangles[t + static_cast<std::size_t>(k)];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    // Compares bounding rectangles on the ground plane. A slanting triangle may get in without
    // touching the tile, which costs a little time, but none that reaches into it is missed.
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2])
      continue;
    out.insert(out.end(), g.triangles.begin() + static_cast<std::ptrdiff_t>(t),
               g.triangles.begin() + static_cast<std::ptrdiff_t>(t) + 3);
  }
  return out;
}

// Goes from triangles to an eroded walkable field. False means that a Recast step failed and the
// tile must be given up.
bool Voxelise(Work& w, const rcConfig& cfg, const NavMeshGeometry& g,
              const std::vector<int>& tris) {
  int nv = static_cast<int>(g.vertices.size() / 3);
  int nt = static_cast<int>(tris.size() / 3);
  if (!rcCreateHeightfield(&w.context, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch))
    return false;
  // Zero is Recast's mark for not walkable; the next call raises the triangles that are flat
  // enough.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&w.context, cfg.walkableSlopeAngle, g.vertices.data(), nv, tris.data(),
                          nt, areas.data());
  if (!rcRasterizeTriangles(&w.context, g.vertices.data(), nv, tris.data(), areas.data(), nt,
                            *w.solid, cfg.walkableClimb))
    return false;
  // Low steps within the climb are made walkable first, then ledges and places without headroom
  // are taken away. In the other order, a low step could bring back ground that had been ruled
  // out.
  rcFilterLowHangingWalkableObstacles(&w.context, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&w.context, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&w.context, cfg.walkableHeight, *w.solid);
  // Erosion comes last, on the finished field, and pulls the edge back by the agent's radius, so
  // that its centre can follow the border of the mesh.
  return rcBuildCompactHeightfield(&w.context, cfg.walkableHeight, cfg.walkableClimb, *w.solid,
                                   *w.compact) &&
         rcErodeWalkableArea(&w.context, cfg.walkableRadius, *w.compact);
}

// Regions, contours, polygons and detail heights feed one another, so the chain stops at the first
// step that fails.
bool Polygonise(Work& w, const rcConfig& cfg) {
  // Monotone regions: half the time of the watershed, and long thin polygons are no harm on a
  // road.
  return rcBuildRegionsMonotone(&w.context, *w.compact, cfg.borderSize, cfg.minRegionArea,
                                cfg.mergeRegionArea) &&
         rcBuildContours(&w.context, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *w.contours) &&
         rcBuildPolyMesh(&w.context, *w.contours, cfg.maxVertsPerPoly, *w.polys) &&
         rcBuildPolyMeshDetail(&w.context, *w.polys, *w.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *w.detail);
}

// Packs the polygons into the block of memory that Detour loads. The flag set below matters
// because Detour's query filter passes over polygons without any flag.
bool ToTile(const Work& w, const rcConfig& cfg, const NavMeshBakeSettings& s, BakedTile* tile) {
  rcPolyMesh& pm = *w.polys;
  // One kind of ground: every walkable polygon may be crossed.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = w.detail->meshes;
  p.detailVerts = w.detail->verts;
  p.detailVertsCount = w.detail->nverts;
  p.detailTris = w.detail->tris;
  p.detailTriCount = w.detail->ntris;
  // These three are in metres, unlike the cell counts of the same names in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  // Detour calls its second ground axis y; here it is z.
  p.tileX = tile->x;
  p.tileY = tile->z;
  // Taken from the polygon mesh, whose bounds no longer include the border; those in cfg do, and
  // would make neighbouring tiles overlap.
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  // Detour allocates the data, so whoever ends up owning it must release it with dtFree.
  return dtCreateNavMeshData(&p, &tile->data, &tile->size);
}

// Leaves the tile's data null when there is nothing to stand on or a step fails; AddTiles skips
// such a tile.
void BakeOne(const NavMeshGeometry& g, const NavMeshBakeSettings& s, const NavMeshGrid& grid,
             BakedTile* tile) {
  rcConfig cfg = ConfigFor(grid, s, tile->x, tile->z);
  std::vector<int> tris = TrianglesIn(g, cfg);
  // Checked before Work is made, so empty stretches of the grid cost almost nothing.
  if (tris.empty()) return;
  Work w;
  if (!Voxelise(w, cfg, g, tris) || !Polygonise(w, cfg) || w.polys->npolys == 0) return;
  if (ToTile(w, cfg, s, tile)) tile->polygons = w.polys->npolys;
}

}  // namespace

std::vector<const Collider*> StaticColliders(const Engine& engine) {
  std::vector<const Collider*> out;
  for (const auto& root : engine.roots()) AddStatic(*root, out);
  return out;
}

NavMeshGeometry CollectGeometry(const std::vector<const Collider*>& colliders) {
  NavMeshGeometry g;
  for (const Collider* c : colliders) {
    // Remembers where this collider's vertices begin, to take the bounds of its share alone.
    std::size_t first = g.vertices.size();
    AddCollider(g, *c);
    NavMeshGeometry::Piece piece{c, Vector3(0.0f), Vector3(0.0f)};
    // A collider without triangles still gets a piece, with zero bounds, so pieces and colliders
    // keep the same count and order.
    if (g.vertices.size() > first)
      rcCalcBounds(g.vertices.data() + first, static_cast<int>((g.vertices.size() - first) / 3),
                   &piece.min.x, &piece.max.x);
    g.pieces.push_back(piece);
  }
  return g;
}

bool BoundsOf(const NavMeshGeometry& g, Vector3* min, Vector3* max) {
  if (g.vertices.empty()) return false;
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), &min->x, &max->x);
  return true;
}

NavMeshGrid GridFor(const NavMeshGeometry& geometry, const NavMeshBakeSettings& settings) {
  NavMeshGrid grid;
  // Without geometry the grid goes back as constructed, with neither bounds nor tile counts worked
  // out.
  if (!BoundsOf(geometry, &grid.min, &grid.max)) return grid;
  grid.tileSize = static_cast<float>(kTileCells) * settings.cellSize;
  // One cell wider than the border baked into a tile, 3.5 metres against 3 with the default
  // settings, so a change right at the limit still marks the neighbour.
  grid.border = static_cast<float>(BorderCells(settings) + 1) * settings.cellSize;
  // Rounded up to cover the far edge: 100 metres of ground at 64 metres a tile take 2 tiles.
  grid.tilesX = static_cast<int>(std::ceil((grid.max.x - grid.min.x) / grid.tileSize));
  grid.tilesZ = static_cast<int>(std::ceil((grid.max.z - grid.min.z) / grid.tileSize));
  // Geometry with no extent along an axis would give 0 tiles there.
  grid.tilesX = std::max(grid.tilesX, 1);
  grid.tilesZ = std::max(grid.tilesZ, 1);
  return grid;
}

bool TilesUnder(const NavMeshGrid& grid, Vector3 min, Vector3 max,
                std::vector<std::pair<int, int>>* tiles) {
  // A piece outside the grid has no tile to go to; false tells the caller to lay a new grid with a
  // full bake.
  if (min.x < grid.min.x || min.y < grid.min.y || min.z < grid.min.z || max.x > grid.max.x ||
      max.y > grid.max.y || max.z > grid.max.z)
    return false;
  // A tile sees what stands within its border, so a change near its edge changes it too.
  auto cell = [&](float v, float origin, int count) {
    // Clamped because the border can reach past the outermost tiles. A piece from 60 to 62 metres
    // along x widens to 56.5 and 65.5 with a border of 3.5, and so touches tiles 0 and 1 of 64
    // metres.
    return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileSize)), 0, count - 1);
  };
  Vector3 lo = min - Vector3(grid.border), hi = max + Vector3(grid.border);
  for (int z = cell(lo.z, grid.min.z, grid.tilesZ); z <= cell(hi.z, grid.min.z, grid.tilesZ); ++z)
    for (int x = cell(lo.x, grid.min.x, grid.tilesX); x <= cell(hi.x, grid.min.x, grid.tilesX); ++x)
      tiles->push_back({x, z});
  return true;
}

std::vector<std::pair<int, int>> AllTiles(const NavMeshGrid& grid) {
  std::vector<std::pair<int, int>> all;
  for (int z = 0; z < grid.tilesZ; ++z)
    for (int x = 0; x < grid.tilesX; ++x) all.push_back({x, z});
  return all;
}

// Results keep the order of tiles, whichever thread made them. The caller must free the data that
// no mesh takes over.
std::vector<BakedTile> BakeTiles(const NavMeshGeometry& geometry,
                                 const NavMeshBakeSettings& settings, const NavMeshGrid& grid,
                                 const std::vector<std::pair<int, int>>& tiles) {
  std::vector<BakedTile> out(tiles.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    out[i].x = tiles[i].first;
    out[i].z = tiles[i].second;
  }
  // Each tile is its own work, so how many threads take part changes nothing in the result.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter gives out an index once, so no two threads write to the same element, and
    // out is not resized while they run.
    for (std::size_t i = next++; i < out.size(); i = next++)
      BakeOne(geometry, settings, grid, &out[i]);
  };
  // The hardware count may be reported as 0, which the lower bound turns into 1.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // No more threads than tiles. With no tiles this is 0, no thread starts, and work returns at
  // once.
  threads = std::min<unsigned>(threads, static_cast<unsigned>(out.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  // The calling thread takes its share too, hence the pool is one smaller than the count.
  work();
  // The workers use this function's locals by reference, so they must end before it returns.
  for (auto& t : pool) t.join();
  return out;
}

}  // namespace cw
