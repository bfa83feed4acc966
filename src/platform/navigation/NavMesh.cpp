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

namespace {

// The crowd plans at most this many polygons ahead; a longer path is walked in legs.
constexpr int kLegPolygons = 200;
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 512;
constexpr int kMaxAgents = 128;
// An agent this near its destination has arrived.
constexpr float kArrived = 0.1f;

std::map<const Engine*, NavMesh*>& Meshes() {
  static std::map<const Engine*, NavMesh*> meshes;
  return meshes;
}

Vector3 V(const float* p) {
  return {p[0], p[1], p[2]};
}

std::string Where(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

float Length(const std::vector<Vector3>& corners) {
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

}  // namespace

const char* NavMeshPathStatusName(NavMeshPathStatus status) {
  switch (status) {
    case NavMeshPathStatus::PathComplete:
      return "PathComplete";
    case NavMeshPathStatus::PathPartial:
      return "PathPartial";
    case NavMeshPathStatus::PathInvalid:
      break;
  }
  return "PathInvalid";
}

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

// ---------------------------------------------------------------- the service

NavMesh::NavMesh(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
  auto it = Meshes().find(engine_);
  if (it != Meshes().end() && it->second == this) Meshes().erase(it);
}

NavMesh& NavMesh::Of(Engine& engine) {
  if (NavMesh* existing = Find(&engine)) return *existing;
  // A listener of the engine owns the mesh, so it lives exactly as long as the engine and is
  // still there while the engine tears the agents down.
  std::shared_ptr<NavMesh> mesh(new NavMesh(engine));
  Meshes()[&engine] = mesh.get();
  engine.AddObjectFreedListener([mesh](GameObject* object) {
    for (const auto& c : object->components())
      if (auto* agent = dynamic_cast<NavMeshAgent*>(c.get())) mesh->Leave(*agent);
  });
  return *mesh;
}

NavMesh* NavMesh::Find(const Engine* engine) {
  auto it = Meshes().find(engine);
  return it == Meshes().end() ? nullptr : it->second;
}

bool NavMesh::hasMesh() const {
  return impl_->mesh != nullptr;
}

// ---------------------------------------------------------------- baking

bool NavMesh::EnsureBaked() {
  Impl& m = *impl_;
  if (!m.tried || m.bakedLoads != engine_->sceneLoads()) return Bake();
  std::uint64_t structure = GameObject::StructureVersion();
  if (structure == m.seenStructure) return hasMesh();
  m.seenStructure = structure;
  std::vector<const Collider*> colliders = StaticColliders(*engine_);
  if (m.SameAsSeen(colliders)) return hasMesh();
  m.See(colliders);
  NavMeshGeometry geometry = CollectGeometry(colliders);
  if (geometry.pieces == m.baked) return hasMesh();
  return m.mesh ? Rebake(geometry) : Bake();
}

namespace {
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}
}  // namespace

bool NavMesh::Bake() {
  Impl& m = *impl_;
  auto start = std::chrono::steady_clock::now();
  m.tried = true;
  m.bakedLoads = engine_->sceneLoads();
  m.seenStructure = GameObject::StructureVersion();
  for (auto& r : m.agents) r->crowd = -1;
  m.crowd.reset();
  m.query.reset();
  m.mesh.reset();
  std::vector<const Collider*> colliders = StaticColliders(*engine_);
  m.See(colliders);
  NavMeshGeometry geometry = CollectGeometry(colliders);
  m.baked = geometry.pieces;
  report_ = {};
  report_.triangles = geometry.triangles.size() / 3;
  std::string why = "the scene has no fixed collider";
  if (!geometry.triangles.empty()) {
    m.grid = GridFor(geometry, settings_);
    m.bakedRadius = settings_.agentRadius;
    std::vector<BakedTile> tiles = BakeTiles(geometry, settings_, m.grid, AllTiles(m.grid));
    why = "the ground is too large for the mesh";
    if (m.Load(settings_.agentRadius)) report_.polygons = m.AddTiles(tiles);
    for (BakedTile& t : tiles) dtFree(t.data);
    if (m.mesh && report_.polygons == 0) {
      why =
          "no walkable surface among " + std::to_string(report_.triangles) + " collider triangles";
      m.crowd.reset();
      m.query.reset();
      m.mesh.reset();
    }
  }
  report_.milliseconds = Since(start);
  if (!m.mesh) {
    Log::Error("NavMesh: no walkable surface in scene '" + engine_->sceneName() + "': " + why +
               "; agents stay put");
    return false;
  }
  for (auto& r : m.agents) m.Place(*r);
  return true;
}

bool NavMesh::Rebake(const NavMeshGeometry& geometry) {
  Impl& m = *impl_;
  auto start = std::chrono::steady_clock::now();
  // The pieces that came, went or moved, old and new: their tiles are made again.
  std::vector<std::pair<int, int>> tiles;
  auto touch = [&](const std::vector<NavMeshGeometry::Piece>& from,
                   const std::vector<NavMeshGeometry::Piece>& against) {
    for (const auto& p : from)
      if (std::find(against.begin(), against.end(), p) == against.end() &&
          !TilesUnder(m.grid, p.min, p.max, &tiles))
        return false;
    return true;
  };
  if (!touch(m.baked, geometry.pieces) || !touch(geometry.pieces, m.baked)) return Bake();
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  std::vector<BakedTile> baked = BakeTiles(geometry, settings_, m.grid, tiles);
  for (const BakedTile& t : baked)
    if (dtTileRef ref = m.mesh->getTileRefAt(t.x, t.z, 0))
      m.mesh->removeTile(ref, nullptr, nullptr);
  m.AddTiles(baked);
  for (BakedTile& t : baked) dtFree(t.data);
  m.baked = geometry.pieces;
  report_.triangles = geometry.triangles.size() / 3;
  report_.polygons = m.PolygonCount();
  report_.milliseconds = Since(start);
  m.Replan();
  return true;
}

bool NavMesh::Impl::Load(float maxAgentRadius) {
  mesh.reset(dtAllocNavMesh());
  query.reset(dtAllocNavMeshQuery());
  crowd.reset(dtAllocCrowd());
  dtNavMeshParams params{};
  params.orig[0] = grid.min.x;
  params.orig[1] = grid.min.y;
  params.orig[2] = grid.min.z;
  params.tileWidth = grid.tileSize;
  params.tileHeight = grid.tileSize;
  params.maxTiles = grid.tilesX * grid.tilesZ;
  // Polygon references are 32 bits: what the tiles do not need goes to the polygons.
  int tileBits = 0;
  while ((1 << tileBits) < params.maxTiles) ++tileBits;
  params.maxPolys = 1 << (22 - std::min(tileBits, 22));
  if (!mesh || tileBits > 14 || dtStatusFailed(mesh->init(&params)) ||
      dtStatusFailed(query->init(mesh.get(), 8192)) ||
      !crowd->init(kMaxAgents, std::max(4.0f, maxAgentRadius), mesh.get())) {
    crowd.reset();
    query.reset();
    mesh.reset();
    return false;
  }
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  // Adaptive sampling in its finest setting: a few agents, each worth the care.
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 3;
  avoid.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  return true;
}

int NavMesh::Impl::AddTiles(std::vector<BakedTile>& tiles) {
  int polygons = 0;
  for (BakedTile& t : tiles) {
    if (!t.data) continue;
    if (dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      t.data = nullptr;  // the mesh's now
      polygons += t.polygons;
    }
  }
  return polygons;
}

int NavMesh::Impl::PolygonCount() const {
  int count = 0;
  const dtNavMesh& m = *mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) count += t->header->polyCount;
  return count;
}

// After the mesh changed under them, every agent on its way looks for the best way again.
void NavMesh::Impl::Replan() {
  for (auto& r : agents)
    if (r->hasGoal && CrowdAgent(*r)) Plan(*r, r->target);
}

std::vector<Vector3> NavMesh::Impl::StraightPath(Vector3 from, Vector3 to, const dtPolyRef* polys,
                                                 int count, std::vector<dtPolyRef>* refs) const {
  std::vector<float> points(kMaxCorners * 3);
  std::vector<dtPolyRef> cornerRefs(kMaxCorners);
  int n = 0;
  query->findStraightPath(&from.x, &to.x, polys, count, points.data(), nullptr, cornerRefs.data(),
                          &n, kMaxCorners);
  std::vector<Vector3> corners;
  corners.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) corners.push_back(V(&points[static_cast<std::size_t>(i) * 3]));
  if (refs) refs->assign(cornerRefs.begin(), cornerRefs.begin() + n);
  return corners;
}

NavMeshPathStatus NavMesh::Impl::FindPath(Vector3 from, dtPolyRef start, Vector3 to, dtPolyRef end,
                                          std::vector<dtPolyRef>* polys, Vector3* reached) const {
  polys->resize(kMaxPathPolygons);
  int count = 0;
  dtStatus s =
      query->findPath(start, end, &from.x, &to.x, &filter, polys->data(), &count, kMaxPathPolygons);
  polys->resize(static_cast<std::size_t>(dtStatusFailed(s) ? 0 : count));
  if (polys->empty()) return NavMeshPathStatus::PathInvalid;
  *reached = to;
  if (!dtStatusDetail(s, DT_PARTIAL_RESULT) && polys->back() == end)
    return NavMeshPathStatus::PathComplete;
  query->closestPointOnPoly(polys->back(), &to.x, &reached->x, nullptr);
  return NavMeshPathStatus::PathPartial;
}

bool NavMesh::SamplePosition(Vector3 point, float reach, Vector3* onMesh) const {
  Vector3 found;
  if (!impl_->Nearest(point, Vector3(reach, 2.0f * reach, reach), &found)) return false;
  // The box search finds polygons whose bounds are near; the point itself must be too.
  if (glm::distance(Vector2(found.x, found.z), Vector2(point.x, point.z)) > reach) return false;
  if (onMesh) *onMesh = found;
  return true;
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
  NavMeshPath out;
  const Impl& m = *impl_;
  Vector3 start, end;
  Vector3 reach(2.0f, 4.0f, 2.0f);
  dtPolyRef a = m.Nearest(from, reach, &start), b = m.Nearest(to, reach, &end);
  if (!a || !b) return out;
  std::vector<dtPolyRef> polys;
  Vector3 reached;
  out.status = m.FindPath(start, a, end, b, &polys, &reached);
  if (out.status == NavMeshPathStatus::PathInvalid) return out;
  out.corners = m.StraightPath(start, reached, polys.data(), static_cast<int>(polys.size()));
  out.length = Length(out.corners);
  return out;
}

// ---------------------------------------------------------------- agents

namespace {

// `ahead`: how far the end of its path is, when the agent is on the last leg of it.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float ahead = -1.0f) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  // A stopped agent keeps its path and slows to a standstill.
  p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
  // No faster than it can still stop from by the end of its path.
  if (ahead >= 0.0f) p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * ahead));
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  return p;
}

Vector3 Reach(const NavMeshAgent& a) {
  float across = std::max(2.0f, 2.0f * a.radius);
  return {across, std::max(2.0f, a.height), across};
}

Vector3 Foot(const NavMeshAgent& a) {
  return a.transform()->position() - Vector3(0.0f, a.baseOffset, 0.0f);
}

// The yaw that faces along the velocity, reached at the agent's turning rate.
bool Turn(const NavMeshAgent& a, Vector3 velocity, float dt, Quaternion* out) {
  if (!a.updateRotation || glm::length(Vector2(velocity.x, velocity.z)) < 0.05f) return false;
  float want = glm::degrees(std::atan2(velocity.x, velocity.z));
  float now = a.transform()->eulerAngles().y;
  float delta = std::remainder(want - now, 360.0f);
  float most = std::max(0.0f, a.angularSpeed) * dt;
  *out = math::Euler(Vector3(0.0f, now + std::clamp(delta, -most, most), 0.0f));
  return true;
}

}  // namespace

bool NavMesh::Impl::Place(AgentRecord& r) {
  if (!crowd) return false;
  Vector3 onMesh;
  if (!Nearest(Foot(*r.agent), Reach(*r.agent), &onMesh)) {
    r.agent->SetOnMesh(false);
    return false;
  }
  if (r.agent->radius > bakedRadius + 1e-3f && !r.wideReported) {
    r.wideReported = true;
    char text[160];
    std::snprintf(text, sizeof text,
                  ": its radius %.2f is wider than the mesh keeps clear of walls (%.2f, the bake "
                  "settings' agentRadius)",
                  static_cast<double>(r.agent->radius), static_cast<double>(bakedRadius));
    Log::Warning("NavMeshAgent on " + r.agent->gameObject()->path() + text);
  }
  dtCrowdAgentParams params = ParamsOf(*r.agent);
  r.crowd = crowd->addAgent(&onMesh.x, &params);
  r.agent->SetOnMesh(r.crowd >= 0);
  return r.crowd >= 0;
}

void NavMesh::Impl::Stop(AgentRecord& r) {
  r.hasGoal = false;
  r.planned.clear();
  r.beyond.clear();
  if (crowd && r.crowd >= 0) crowd->resetMoveTarget(r.crowd);
}

bool NavMesh::Impl::Plan(AgentRecord& r, Vector3 target) {
  const std::string who = "NavMeshAgent on " + r.agent->gameObject()->path();
  dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag) {
    Log::Error(who + " is not on the navigation mesh " + Where(Foot(*r.agent)) + ": it stays put");
    r.status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  Vector3 end, start;
  // Looked up afresh: the polygon the crowd last had may have gone with a rebuilt tile.
  dtPolyRef startRef = Nearest(V(ag->npos), Reach(*r.agent), &start);
  if (!startRef) {
    Log::Error(who + " is not on the navigation mesh " + Where(Foot(*r.agent)) + ": it stays put");
    Stop(r);
    r.status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  dtPolyRef endRef = Nearest(target, Vector3(Reach(*r.agent).x, 4.0f, Reach(*r.agent).z), &end);
  std::vector<dtPolyRef> polys;
  Vector3 reached;
  r.status = endRef ? FindPath(start, startRef, end, endRef, &polys, &reached)
                    : NavMeshPathStatus::PathInvalid;
  if (r.status == NavMeshPathStatus::PathInvalid) {
    Log::Error(who + ": the destination " + Where(target) +
               " is off the navigation mesh: it stays put");
    Stop(r);
    return false;
  }
  if (r.status == NavMeshPathStatus::PathPartial && !r.hasGoal)
    Log::Warning(who + ": the destination " + Where(target) +
                 " cannot be reached; it goes to the nearest point it can reach, " +
                 Where(reached));
  r.hasGoal = true;
  r.goal = reached;
  std::vector<dtPolyRef> refs;
  std::vector<Vector3> corners =
      StraightPath(start, reached, polys.data(), static_cast<int>(polys.size()), &refs);
  StartLeg(r, polys, corners, refs);
  return true;
}

void NavMesh::Impl::StartLeg(AgentRecord& r, const std::vector<dtPolyRef>& polys,
                             const std::vector<Vector3>& corners,
                             const std::vector<dtPolyRef>& refs) {
  r.planned = corners;
  r.beyond.clear();
  r.lastLeg = polys.size() <= static_cast<std::size_t>(kLegPolygons);
  r.leg = r.goal;
  dtPolyRef legRef = polys.back();
  if (!r.lastLeg) {
    // The farthest corner the crowd's corridor can still hold; past it, the next leg.
    std::size_t at = 0, chosen = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
      while (at < polys.size() && polys[at] != refs[i]) ++at;
      if (at >= static_cast<std::size_t>(kLegPolygons)) break;
      chosen = i;
    }
    legRef = polys[kLegPolygons - 1];
    if (chosen > 0) {
      r.leg = corners[chosen];
      legRef = refs[chosen];
      r.beyond.assign(corners.begin() + static_cast<std::ptrdiff_t>(chosen) + 1, corners.end());
    } else {
      query->closestPointOnPoly(legRef, &r.goal.x, &r.leg.x, nullptr);
      r.beyond.assign(corners.begin() + 1, corners.end());
    }
  }
  crowd->requestMoveTarget(r.crowd, legRef, &r.leg.x);
}

void NavMesh::Impl::Follow(AgentRecord& r) {
  NavMeshAgent& a = *r.agent;
  if (a.pendingDestination_) {
    a.pendingDestination_ = false;
    r.waypoint = -2;
    r.target = a.destination_;
    Plan(r, r.target);
    return;
  }
  if (r.hasGoal || a.path.empty() || r.waypoint == -2) return;
  int next = r.waypoint + 1;
  if (next >= static_cast<int>(a.path.size())) next = a.loopPath ? 0 : -2;
  r.waypoint = next;
  GameObject* waypoint = next >= 0 ? a.path[static_cast<std::size_t>(next)] : nullptr;
  if (!waypoint) return;
  r.target = waypoint->transform().position();
  // A waypoint off the mesh ends the round, rather than failing again every step.
  if (!Plan(r, r.target)) r.waypoint = -2;
}

void NavMesh::Impl::Sync(AgentRecord& r) {
  dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag) {
    if (Place(r)) {
      if (r.hasGoal) Plan(r, r.target);
    } else if (!r.offMeshReported) {
      r.offMeshReported = true;
      Log::Error("NavMeshAgent on " + r.agent->gameObject()->path() +
                 " is not on the navigation mesh " + Where(Foot(*r.agent)) + ": it stays put");
    }
    return;
  }
  bool braking = r.hasGoal && r.lastLeg && r.agent->hasPath();
  dtCrowdAgentParams params = ParamsOf(*r.agent, braking ? r.agent->remainingDistance() : -1.0f);
  crowd->updateAgentParameters(r.crowd, &params);
  // Someone else moved it (the physics pushed the body, a game put the car back): the crowd
  // takes up where it is.
  Vector3 actual = Foot(*r.agent);
  float off = glm::distance(actual, V(ag->npos));
  if (off <= 1e-3f) return;
  if (off > Reach(*r.agent).x) {
    crowd->removeAgent(r.crowd);
    r.crowd = -1;
    if (Place(r) && r.hasGoal) Plan(r, r.target);
    return;
  }
  ag->corridor.movePosition(&actual.x, query.get(), &filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavMesh::Impl::Move(AgentRecord& r, const dtCrowdAgent& ag, float dt) {
  NavMeshAgent& a = *r.agent;
  Transform& t = *a.transform();
  Vector3 position = V(ag.npos) + Vector3(0.0f, a.baseOffset, 0.0f);
  Vector3 velocity = V(ag.vel);
  Quaternion turn;
  bool turned = Turn(a, velocity, dt, &turn);
  auto* body = a.gameObject()->GetComponent<Rigidbody>();
  if (!body) {
    t.SetPosition(position);
    if (turned) t.SetRotation(turn);
  } else if (body->isKinematic) {
    body->MovePosition(position);
    if (turned) body->MoveRotation(turn);
  } else {
    // Across the ground only: gravity and the contacts keep the height.
    body->velocity = Vector3(velocity.x, body->velocity.y, velocity.z);
    if (turned) body->MoveRotation(turn);
  }
}

void NavMesh::Impl::Publish(AgentRecord& r, const dtCrowdAgent* ag) {
  std::vector<Vector3> corners;
  float remaining = 0.0f;
  if (ag && r.hasGoal) {
    Vector3 at = V(ag->npos);
    const dtPathCorridor& c = ag->corridor;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && c.getPathCount() > 0) {
      corners = StraightPath(at, V(c.getTarget()), c.getPath(), c.getPathCount());
      corners.insert(corners.end(), r.beyond.begin(), r.beyond.end());
    } else {
      // The crowd is still planning: the path as planned, from where it is now.
      corners = r.planned;
      if (corners.empty()) corners.push_back(at);
      corners.front() = at;
    }
    remaining = Length(corners);
  } else if (ag) {
    remaining = glm::distance(V(ag->npos), r.goal);
  }
  r.agent->SetVelocity(ag ? V(ag->vel) : Vector3(0.0f));
  r.agent->Report(r.status, r.hasGoal, remaining, std::move(corners));
}

void NavMesh::Impl::Advance(AgentRecord& r, float dt) {
  dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag) {
    Publish(r, nullptr);
    return;
  }
  float legEnd = std::max(5.0f, 4.0f * r.agent->radius);
  if (r.hasGoal && !r.lastLeg &&
      glm::distance(Vector2(ag->npos[0], ag->npos[2]), Vector2(r.leg.x, r.leg.z)) < legEnd)
    Plan(r, r.target);
  // An agent with nowhere to go is left where it stands, to the millimetre.
  if (r.hasGoal || glm::length(V(ag->vel)) > 1e-4f) Move(r, *ag, dt);
  Publish(r, ag);
  if (r.hasGoal && r.lastLeg &&
      r.agent->remainingDistance() <= std::max(r.agent->stoppingDistance, kArrived)) {
    Stop(r);
    // Arrived, it stands: what speed is left would only carry it past.
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    Publish(r, ag);
  }
}

void NavMesh::Join(NavMeshAgent& agent) {
  if (impl_->Of(agent)) return;
  auto record = std::make_unique<AgentRecord>();
  record->agent = &agent;
  agent.SetOnMesh(false);
  impl_->agents.push_back(std::move(record));
}

void NavMesh::Leave(NavMeshAgent& agent) {
  auto& list = impl_->agents;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->agent != &agent) continue;
    if (impl_->crowd && (*it)->crowd >= 0) impl_->crowd->removeAgent((*it)->crowd);
    list.erase(it);
    return;
  }
}

void NavMesh::StepAgents() {
  Impl& m = *impl_;
  double now = engine_->fixedTime();
  if (now == m.lastStep) return;
  m.lastStep = now;
  EnsureBaked();
  if (!m.crowd) return;
  float dt = engine_->fixedDeltaTime();
  for (auto& r : m.agents) m.Sync(*r);
  for (auto& r : m.agents) m.Follow(*r);
  m.crowd->update(dt, nullptr);
  for (auto& r : m.agents) m.Advance(*r, dt);
}

bool NavMesh::SetDestination(NavMeshAgent& agent, Vector3 target) {
  Join(agent);
  Impl& m = *impl_;
  AgentRecord& r = *m.Of(agent);
  r.waypoint = -2;
  r.target = target;
  agent.pendingDestination_ = false;
  if (!EnsureBaked()) {
    Log::Error("NavMeshAgent on " + agent.gameObject()->path() +
               " has no navigation mesh to move on: it stays put");
    r.status = NavMeshPathStatus::PathInvalid;
    m.Publish(r, nullptr);
    return false;
  }
  if (r.crowd < 0) m.Place(r);
  bool planned = m.Plan(r, target);
  m.Publish(r, m.CrowdAgent(r));
  return planned;
}

void NavMesh::ResetPath(NavMeshAgent& agent) {
  Impl& m = *impl_;
  AgentRecord* r = m.Of(agent);
  if (!r) return;
  r->waypoint = -2;
  m.Stop(*r);
  m.Publish(*r, m.CrowdAgent(*r));
}

}  // namespace cw
