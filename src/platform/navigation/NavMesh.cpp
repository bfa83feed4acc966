/*
 * Keeps one navigation mesh per engine, bakes it from the scene's fixed colliders, repairs it when
 * they change, and answers point and path queries on it. EnsureBaked decides between doing
 * nothing, Rebake for the touched tiles and Bake for the whole scene. Both get tiles from
 * BakeTiles and hand them to Detour through AddTiles. Mesh, query and crowd live in Impl, are made
 * together by Load and dropped together. The queries first snap their points to a polygon, so they
 * need a mesh that is already baked.
 */
#include "platform/navigation/NavMeshImpl.h"

namespace cw {

// PathInvalid leaves the switch by break, so the final return also serves a value outside the
// enum.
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

// ---------------------------------------------------------------- the service

NavMesh::NavMesh(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
  // The entry goes only if it still points at this mesh, so another one registered for the same
  // engine would stay findable.
  auto it = Meshes().find(engine_);
  if (it != Meshes().end() && it->second == this) Meshes().erase(it);
}

NavMesh& NavMesh::Of(Engine& engine) {
  if (NavMesh* existing = Find(&engine)) return *existing;
  // A listener of the engine owns the mesh, so it lives exactly as long as the engine and is
  // still there while the engine tears the agents down.
  std::shared_ptr<NavMesh> mesh(new NavMesh(engine));
  // Registered before it is returned, so the next call finds this mesh instead of making a second
  // one.
  Meshes()[&engine] = mesh.get();
  // A freed object's agents leave here, otherwise their records would keep pointers to dead
  // components.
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
  // The checks run from cheap to dear: scene load count, structure version, collider list, then
  // geometry. The early exits matter because StepAgents comes through here on each new physics
  // step.
  Impl& m = *impl_;
  // The test is on tried, not on the mesh, so a scene without walkable ground is not baked again
  // until something in it changes.
  if (!m.tried || m.bakedLoads != engine_->sceneLoads()) return Bake();
  std::uint64_t structure = GameObject::StructureVersion();
  if (structure == m.seenStructure) return hasMesh();
  m.seenStructure = structure;
  std::vector<const Collider*> colliders = StaticColliders(*engine_);
  if (m.SameAsSeen(colliders)) return hasMesh();
  m.See(colliders);
  NavMeshGeometry geometry = CollectGeometry(colliders);
  // The collider list can differ while the pieces still match what was baked; then the mesh stands
  // as it is.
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
  // Crowd slots are indices into the crowd about to be dropped; -1 marks the agent as not placed.
  for (auto& r : m.agents) r->crowd = -1;
  // The crowd and the query both point into the mesh, so they go before it.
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
    // AddTiles has nulled the data the mesh took over, so this frees just the tiles it refused or
    // that Load left without a mesh.
    for (BakedTile& t : tiles) dtFree(t.data);
    if (m.mesh && report_.polygons == 0) {
      // A mesh without polygons is dropped again, so that hasMesh answers false and StepAgents
      // finds no crowd to run.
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

// Replaces single tiles in the live mesh, so the crowd and its agents stay in place. It falls back
// to a full Bake when a changed piece lies outside the grid, whose origin and size were fixed by
// the last full bake.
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
  // Looked up both ways: a collider that moved differs in both lists, so the tiles it left and the
  // tiles it came to are both made again.
  if (!touch(m.baked, geometry.pieces) || !touch(geometry.pieces, m.baked)) return Bake();
  // Neighbouring pieces name the same tile more than once; a second copy would be refused, since
  // its place in the mesh is taken.
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  std::vector<BakedTile> baked = BakeTiles(geometry, settings_, m.grid, tiles);
  // Old tiles go before the new ones are added, because Detour refuses a tile where one already
  // stands. Tiles that came back empty are removed too, so ground that vanished does not linger.
  for (const BakedTile& t : baked)
    if (dtTileRef ref = m.mesh->getTileRefAt(t.x, t.z, 0))
      m.mesh->removeTile(ref, nullptr, nullptr);
  m.AddTiles(baked);
  for (BakedTile& t : baked) dtFree(t.data);
  m.baked = geometry.pieces;
  report_.triangles = geometry.triangles.size() / 3;
  // Counted over the whole mesh, as AddTiles would give the polygons of the remade tiles alone.
  report_.polygons = m.PolygonCount();
  report_.milliseconds = Since(start);
  m.Replan();
  return true;
}

// Expects grid to be set. On failure all three objects are reset, so callers need to test just one
// of them.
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
  // Tile and polygon bits share 22, which leaves Detour the 10 bits it demands for the salt. With
  // 40 tiles, tileBits is 6 and a tile may hold 1 << 16 = 65536 polygons. Above 14 tile bits the
  // load is refused below.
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

// The mesh frees what it accepts; a nulled pointer tells the caller that the data is no longer its
// own.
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

// An empty result means that Detour found no corners, since n then stays 0. With refs given,
// refs[i] is the polygon entered at corner i.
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
  // Trimmed to the polygons really written; a failed search leaves the list empty, which reads as
  // invalid below.
  polys->resize(static_cast<std::size_t>(dtStatusFailed(s) ? 0 : count));
  if (polys->empty()) return NavMeshPathStatus::PathInvalid;
  *reached = to;
  if (!dtStatusDetail(s, DT_PARTIAL_RESULT) && polys->back() == end)
    return NavMeshPathStatus::PathComplete;
  // The search ended short of the target, so the path ends at the point of its last polygon that
  // is nearest to it.
  query->closestPointOnPoly(polys->back(), &to.x, &reached->x, nullptr);
  return NavMeshPathStatus::PathPartial;
}

bool NavMesh::SamplePosition(Vector3 point, float reach, Vector3* onMesh) const {
  Vector3 found;
  // With reach 2, a point found 1.9 off in both x and z lies inside the box but about 2.7 away,
  // and the distance test below turns it down.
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
  // The status of a fresh NavMeshPath is already PathInvalid, so an end off the mesh needs nothing
  // more.
  if (!a || !b) return out;
  std::vector<dtPolyRef> polys;
  Vector3 reached;
  out.status = m.FindPath(start, a, end, b, &polys, &reached);
  if (out.status == NavMeshPathStatus::PathInvalid) return out;
  // Drawn to reached, not to end: on a partial path the end lies outside these polygons.
  out.corners = m.StraightPath(start, reached, polys.data(), static_cast<int>(polys.size()));
  out.length = Length(out.corners);
  return out;
}

}  // namespace cw
