#include "platform/navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/CapsuleCollider.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/SphereCollider.h"

namespace cw {

namespace {

bool OnAgent(const GameObject* object) {
  for (; object; object = object->parent())
    if (object->GetComponent<NavMeshAgent>()) return true;
  return false;
}

void AddStatic(const GameObject& object, std::vector<const Collider*>& out) {
  if (!object.activeInHierarchy() || object.isDestroyed()) return;
  for (const Collider* c : object.GetComponents<Collider>())
    if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody() && !OnAgent(&object))
      out.push_back(c);
  for (const auto& child : object.children()) AddStatic(*child, out);
}

// Adds a triangle so that its face points away from `inside` (Recast takes a surface as
// walkable by the side its winding faces).
void AddTriangle(NavMeshGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
  int base = static_cast<int>(g.vertices.size() / 3);
  for (Vector3 p : {a, b, c}) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
  g.triangles.insert(g.triangles.end(), {base, base + 1, base + 2});
}

// A box in the collider's frame: its centre and half extents, already scaled.
void AddBox(NavMeshGeometry& g, const Transform& t, Vector3 centre, Vector3 half) {
  Quaternion r = t.rotation();
  Vector3 origin = t.position() + r * centre;
  auto corner = [&](int i) {
    Vector3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    return origin + r * (s * half);
  };
  // Each face by the bit that is fixed on it and that bit's value.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      std::array<int, 4> quad{};
      int n = 0;
      for (int i = 0; i < 8; ++i)
        if (((i >> axis) & 1) == side) quad[n++] = i;
      // The four corners of a face in order round it: 0, 1, 3, 2 of the bits left.
      Vector3 a = corner(quad[0]), b = corner(quad[1]), c = corner(quad[3]), d = corner(quad[2]);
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
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
    Vector3 a = origin + r * (points[i] * scale), b = origin + r * (points[i + 1] * scale),
            c = origin + r * (points[i + 2] * scale);
    // A surface of a mesh is meant to be stood on from above.
    AddTriangle(g, a, b, c, Vector3(0.0f, 1.0f, 0.0f));
  }
}

void AddCollider(NavMeshGeometry& g, const Collider& c) {
  const Transform& t = *c.transform();
  Vector3 scale = glm::abs(t.lossyScale());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    AddBox(g, t, box->center * scale, glm::abs(box->size) * scale * 0.5f);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // Round shapes stand in as the boxes round them: an obstacle a little too big is safe.
    float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
    AddBox(g, t, sphere->center * scale, Vector3(r));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    Vector3 half(std::abs(capsule->radius) * across);
    half[axis] = std::max(half[axis], std::abs(capsule->height) * scale[axis] * 0.5f);
    AddBox(g, t, capsule->center * scale, half);
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    AddMesh(g, *mesh, t);
  }
}

// Recast's working data, freed together.
struct Work {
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

rcConfig ConfigFor(const NavMeshGeometry& g, const NavMeshBakeSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(24.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  int count = static_cast<int>(g.vertices.size() / 3);
  rcCalcBounds(g.vertices.data(), count, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

bool Voxelise(Work& w, const rcConfig& cfg, const NavMeshGeometry& g) {
  int nv = static_cast<int>(g.vertices.size() / 3);
  int nt = static_cast<int>(g.triangles.size() / 3);
  if (!rcCreateHeightfield(&w.context, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch))
    return false;
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&w.context, cfg.walkableSlopeAngle, g.vertices.data(), nv,
                          g.triangles.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&w.context, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt,
                            *w.solid, cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&w.context, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&w.context, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&w.context, cfg.walkableHeight, *w.solid);
  return rcBuildCompactHeightfield(&w.context, cfg.walkableHeight, cfg.walkableClimb, *w.solid,
                                   *w.compact) &&
         rcErodeWalkableArea(&w.context, cfg.walkableRadius, *w.compact);
}

bool Polygonise(Work& w, const rcConfig& cfg) {
  return rcBuildDistanceField(&w.context, *w.compact) &&
         rcBuildRegions(&w.context, *w.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&w.context, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *w.contours) &&
         rcBuildPolyMesh(&w.context, *w.contours, cfg.maxVertsPerPoly, *w.polys) &&
         rcBuildPolyMeshDetail(&w.context, *w.polys, *w.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *w.detail);
}

bool ToTile(const Work& w, const rcConfig& cfg, const NavMeshBakeSettings& s,
            std::vector<unsigned char>* tile) {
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
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return false;
  tile->assign(data, data + size);
  dtFree(data);
  return true;
}

}  // namespace

std::vector<const Collider*> StaticColliders(const Engine& engine) {
  std::vector<const Collider*> out;
  for (const auto& root : engine.roots()) AddStatic(*root, out);
  return out;
}

NavMeshGeometry CollectGeometry(const std::vector<const Collider*>& colliders) {
  NavMeshGeometry g;
  for (const Collider* c : colliders) AddCollider(g, *c);
  return g;
}

bool BakeTile(const NavMeshGeometry& geometry, const NavMeshBakeSettings& settings,
              std::vector<unsigned char>* tile, int* polygons, std::string* why) {
  *polygons = 0;
  if (geometry.triangles.empty()) {
    *why = "the scene has no fixed collider";
    return false;
  }
  rcConfig cfg = ConfigFor(geometry, settings);
  Work w;
  if (!Voxelise(w, cfg, geometry) || !Polygonise(w, cfg)) {
    *why = "the colliders could not be made into a mesh (" + std::to_string(cfg.width) + " x " +
           std::to_string(cfg.height) + " voxels)";
    return false;
  }
  if (w.polys->npolys == 0) {
    *why = "no walkable surface among " + std::to_string(geometry.triangles.size() / 3) +
           " collider triangles";
    return false;
  }
  if (!ToTile(w, cfg, settings, tile)) {
    *why = "the walkable surface is too large for one mesh tile";
    return false;
  }
  *polygons = w.polys->npolys;
  return true;
}

}  // namespace cw
