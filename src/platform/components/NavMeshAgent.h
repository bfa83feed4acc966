#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"

namespace cw {

class GameObject;

// Moves its object over the engine's navigation mesh (NavMesh) to a destination, along the
// shortest path, keeping clear of the other agents. A destination comes from SetDestination
// (or a write of the `destination` field); without one the agent goes through the objects of
// `path` in order (round again with `loopPath`). It moves the object's Transform, or, on a
// Rigidbody, the body: a kinematic one by MovePosition, a dynamic one by its velocity across
// the ground (gravity keeps the rest), so the physics still pushes it about.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;  // the most it goes, metres a second
  std::vector<GameObject*> path;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees a second it turns towards where it goes
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // the object's pivot above the mesh
  bool loopPath = false;
  bool isStopped = false;
  bool updateRotation = true;

  // Read only from outside: the driver and scene files can read these fields but any write they
  // make is put back. The steering sets them.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 value);
  float remainingDistance() const { return remaining_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  bool hasPath() const { return hasPath_; }
  bool isOnNavMesh() const { return onMesh_; }
  // Where it is, then every corner of its path to the destination.
  const std::vector<Vector3>& corners() const { return corners_; }
  Vector3 destination() const { return destination_; }

  // False, with one log line, when the agent or the point is off the mesh (it stays put). An
  // unreachable point gives a partial path to the nearest reachable one.
  bool SetDestination(Vector3 target);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavMesh;
  void Report(NavMeshPathStatus status, bool hasPath, float remaining,
              std::vector<Vector3> corners);
  void SetOnMesh(bool onMesh);
  void OnReadOnlyWritten();
  void OnDestinationWritten();

  Vector3 velocity_{0.0f, 0.0f, 0.0f};
  float remaining_ = 0.0f;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  bool hasPath_ = false;
  bool onMesh_ = false;
  std::vector<Vector3> corners_;
  Vector3 destination_{0.0f, 0.0f, 0.0f};
  bool pendingDestination_ = false;  // set before the agent was live; taken at its first step

  // What the registered fields expose; always equal to the values above outside a write.
  Vector3 velocityField_{0.0f, 0.0f, 0.0f};
  float remainingField_ = 0.0f;
  std::string statusField_ = "PathInvalid";
  bool hasPathField_ = false;
  bool onMeshField_ = false;
  std::vector<Vector3> cornersField_;
  Vector3 destinationField_{0.0f, 0.0f, 0.0f};
};

}  // namespace cw
