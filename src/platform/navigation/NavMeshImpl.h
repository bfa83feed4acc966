#pragma once

// What the navigation service keeps behind NavMesh, shared by its two halves: the baking and
// path queries (NavMesh.cpp) and the crowd that moves the agents (NavMeshAgents.cpp). Private
// to the navigation room.

#include "platform/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "platform/base/Log.h"
#include "platform/components/Collider.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshBake.h"

namespace cw {

namespace navmesh_detail {

// The crowd plans at most this many polygons ahead; a longer path is walked in legs.
constexpr int kLegPolygons = 200;
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 512;
constexpr int kMaxAgents = 128;
// An agent this near its destination has arrived.
constexpr float kArrived = 0.1f;

inline std::map<const Engine*, NavMesh*>& Meshes() {
  static std::map<const Engine*, NavMesh*> meshes;
  return meshes;
}

inline Vector3 V(const float* p) {
  return {p[0], p[1], p[2]};
}

inline std::string Where(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

inline float Length(const std::vector<Vector3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

}  // namespace navmesh_detail

using namespace navmesh_detail;

// One agent as the crowd moves it.
struct AgentRecord {
  NavMeshAgent* agent = nullptr;
  int crowd = -1;
  bool offMeshReported = false;
  bool wideReported = false;
  bool hasGoal = false;
  Vector3 target{0.0f};  // where it was sent
  Vector3 goal{0.0f};    // the end of the path: the destination, or the nearest reachable point
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  Vector3 leg{0.0f};  // where the crowd is taking it now: the goal, or a corner on the way
  bool lastLeg = true;
  std::vector<Vector3> beyond;   // the path's corners after the leg's end
  std::vector<Vector3> planned;  // the whole path as planned, for the time the crowd plans
  int waypoint = -1;             // the entry of `path` it is going to, when it follows that
  bool stopped = false;
};

struct NavMesh::Impl {
  NavMeshGrid grid;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
  std::unique_ptr<dtCrowd, MeshDeleter> crowd;
  dtQueryFilter filter;
  bool tried = false;
  std::uint64_t bakedLoads = 0;
  std::uint64_t seenStructure = 0;
  std::vector<NavMeshGeometry::Piece> baked;  // what the mesh stands for
  // The fixed colliders and their transforms' stamps when last looked at: the cheap check.
  std::vector<std::pair<const Collider*, std::uint64_t>> seen;
  void See(const std::vector<const Collider*>& colliders) {
    seen.clear();
    for (const Collider* c : colliders) seen.push_back({c, c->transform()->worldStamp()});
  }
  bool SameAsSeen(const std::vector<const Collider*>& colliders) const {
    if (colliders.size() != seen.size()) return false;
    for (std::size_t i = 0; i < colliders.size(); ++i)
      if (seen[i].first != colliders[i] ||
          seen[i].second != colliders[i]->transform()->worldStamp())
        return false;
    return true;
  }
  double lastStep = -1.0;
  std::vector<std::unique_ptr<AgentRecord>> agents;

  AgentRecord* Of(const NavMeshAgent& agent) {
    for (auto& r : agents)
      if (r->agent == &agent) return r.get();
    return nullptr;
  }
  dtCrowdAgent* CrowdAgent(const AgentRecord& r) {
    return crowd && r.crowd >= 0 ? crowd->getEditableAgent(r.crowd) : nullptr;
  }
  dtPolyRef Nearest(Vector3 p, Vector3 reach, Vector3* onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (!query || dtStatusFailed(query->findNearestPoly(&p.x, &reach.x, &filter, &ref, nearest)))
      return 0;
    if (ref && onMesh) *onMesh = V(nearest);
    return ref;
  }

  float bakedRadius = 0.0f;  // the clearance the mesh keeps from walls
  bool Load(float maxAgentRadius);
  int AddTiles(std::vector<BakedTile>& tiles);
  int PolygonCount() const;
  void Replan();
  std::vector<Vector3> StraightPath(Vector3 from, Vector3 to, const dtPolyRef* polys, int count,
                                    std::vector<dtPolyRef>* refs = nullptr) const;
  NavMeshPathStatus FindPath(Vector3 from, dtPolyRef start, Vector3 to, dtPolyRef end,
                             std::vector<dtPolyRef>* polys, Vector3* reached) const;
  // Agents.
  bool Place(AgentRecord& r);
  bool Plan(AgentRecord& r, Vector3 target);
  void StartLeg(AgentRecord& r, const std::vector<dtPolyRef>& polys,
                const std::vector<Vector3>& corners, const std::vector<dtPolyRef>& refs);
  void Stop(AgentRecord& r);
  void Follow(AgentRecord& r);
  void Sync(AgentRecord& r);
  void Advance(AgentRecord& r, float dt);
  void Move(AgentRecord& r, const dtCrowdAgent& ag, float dt);
  void Publish(AgentRecord& r, const dtCrowdAgent* ag);
};

}  // namespace cw
