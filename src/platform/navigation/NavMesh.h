#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

class Engine;
class NavMeshAgent;
struct NavMeshGeometry;

// What the mesh is baked for: the widest and tallest agent it must let through, and how fine
// the voxels are that the scene's colliders are sampled into.
struct NavMeshBakeSettings {
  float cellSize = 0.5f;    // metres across one voxel
  float cellHeight = 0.1f;  // metres up one voxel: the mesh lies up to this above the ground
  float agentRadius =
      1.25f;  // walls and obstacles are kept this far off: a car's half width and more
  float agentHeight = 2.0f;  // the free height a surface needs above it
  float agentMaxClimb = 0.5f;
  float agentMaxSlope = 45.0f;  // degrees
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };
const char* NavMeshPathStatusName(NavMeshPathStatus status);

// A path over the mesh: its corners from the start to the end, and how far that is.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;
  float length = 0.0f;
};

// What the last bake found and cost.
struct NavMeshBakeReport {
  std::size_t triangles = 0;  // of the static colliders read
  int polygons = 0;           // walkable polygons made
  double milliseconds = 0.0;
};

// The navigation mesh of one engine and the crowd of agents that move over it (Recast and
// Detour stay inside the .cpp files). The mesh is baked from the scene's fixed colliders (no
// Rigidbody on them or above them, no trigger, active and enabled, not on an agent) the first
// time an agent needs it, and again after a scene switch or when the set of fixed colliders
// changed (one activated or deactivated, added or removed). Agents join while they are active
// and enabled; the first agent whose FixedUpdate runs in a physics step steps them all.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The mesh of an engine, made on first use; it lives as long as the engine.
  static NavMesh& Of(Engine& engine);
  static NavMesh* Find(const Engine* engine);

  void SetBakeSettings(const NavMeshBakeSettings& settings) { settings_ = settings; }

  // Bakes from the live scene now. False (with one error line) when nothing walkable was found.
  bool Bake();
  // Bakes when never baked, after a scene switch, or when the fixed colliders changed.
  bool EnsureBaked();
  bool hasMesh() const;
  const NavMeshBakeReport& lastBake() const { return report_; }

  // Queries of the mesh as last baked (EnsureBaked first, when no agent has needed it yet).
  // The nearest point of the mesh within `reach` (horizontally; twice that vertically).
  bool SamplePosition(Vector3 point, float reach, Vector3* onMesh) const;
  // The straight path between two points; partial when the end cannot be reached (it then
  // ends at the reachable point nearest to it), invalid when either is off the mesh.
  NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;

  // ---- agents (NavMeshAgent calls these itself)
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  // Steps every agent once per physics step, whichever of them calls first.
  void StepAgents();
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);

 private:
  struct Impl;
  explicit NavMesh(Engine& engine);
  // Makes again only the tiles under the colliders that changed.
  bool Rebake(const NavMeshGeometry& geometry);

  Engine* engine_;
  NavMeshBakeSettings settings_;
  NavMeshBakeReport report_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
