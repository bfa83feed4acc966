/*
 * Holds the state of an agent and passes the work to the engine's NavMesh, which it joins when
 * enabled and leaves when disabled. The mesh answers through Report, SetOnMesh and SetVelocity,
 * and each of these writes a value and its registered copy together. That pairing is what lets
 * OnReadOnlyWritten spot a write from outside and undo it.
 */
#include "platform/components/NavMeshAgent.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  // The read-only fields are registered on their copies, with a callback that restores them; the
  // settings without a callback are written directly.
  t.Field("speed", &NavMeshAgent::speed)
      .Field("path", &NavMeshAgent::path)
      .Field("velocity", &NavMeshAgent::velocityField_, &NavMeshAgent::OnReadOnlyWritten)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("loopPath", &NavMeshAgent::loopPath)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("destination", &NavMeshAgent::destinationField_, &NavMeshAgent::OnDestinationWritten)
      .Field("remainingDistance", &NavMeshAgent::remainingField_, &NavMeshAgent::OnReadOnlyWritten)
      .Field("pathStatus", &NavMeshAgent::statusField_, &NavMeshAgent::OnReadOnlyWritten)
      .Field("hasPath", &NavMeshAgent::hasPathField_, &NavMeshAgent::OnReadOnlyWritten)
      .Field("isOnNavMesh", &NavMeshAgent::onMeshField_, &NavMeshAgent::OnReadOnlyWritten)
      .Field("corners", &NavMeshAgent::cornersField_, &NavMeshAgent::OnReadOnlyWritten);
}

// Both must change together, or the next write check would take the difference for an outside
// write.
void NavMeshAgent::SetVelocity(Vector3 value) {
  velocity_ = value;
  velocityField_ = value;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  destination_ = target;
  destinationField_ = target;
  Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  // Without a live agent nothing is handed to the mesh. A target that should wait for the agent
  // goes through OnDestinationWritten instead.
  if (!engine || !isActiveAndEnabled()) {
    Log::Warning("NavMeshAgent on " + (gameObject() ? gameObject()->path() : std::string("?")) +
                 " is not active: SetDestination is ignored");
    return false;
  }
  return NavMesh::Of(*engine).SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (Engine* engine = gameObject() ? gameObject()->engine() : nullptr)
    if (NavMesh* mesh = NavMesh::Find(engine)) mesh->ResetPath(*this);
}

void NavMeshAgent::OnEnable() {
  if (Engine* engine = gameObject()->engine()) NavMesh::Of(*engine).Join(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavMesh* mesh = NavMesh::Find(gameObject()->engine())) mesh->Leave(*this);
  // An agent that is switched off reports standing still, not the speed it last had.
  SetVelocity({0.0f, 0.0f, 0.0f});
}

void NavMeshAgent::FixedUpdate() {
  // The call names no agent: stepping is asked of the mesh as a whole.
  if (Engine* engine = gameObject()->engine()) NavMesh::Of(*engine).StepAgents();
}

void NavMeshAgent::Report(NavMeshPathStatus status, bool hasPath, float remaining,
                          std::vector<Vector3> corners) {
  status_ = status;
  statusField_ = NavMeshPathStatusName(status);
  hasPath_ = hasPath;
  hasPathField_ = hasPath;
  remaining_ = remaining;
  remainingField_ = remaining;
  // The copy comes first, since the move on the next line empties the parameter.
  cornersField_ = corners;
  corners_ = std::move(corners);
}

void NavMeshAgent::SetOnMesh(bool onMesh) {
  onMesh_ = onMesh;
  onMeshField_ = onMesh;
}

// Finds the changed field by comparing each copy with its real value. If velocity_ is zero and (1,
// 0, 0) is written, the warning names "velocity" and the copy goes back to zero. Should several
// differ, the last one tested is named, but each is restored.
void NavMeshAgent::OnReadOnlyWritten() {
  const char* written = nullptr;
  if (velocityField_ != velocity_) written = "velocity";
  if (remainingField_ != remaining_) written = "remainingDistance";
  if (statusField_ != NavMeshPathStatusName(status_)) written = "pathStatus";
  if (hasPathField_ != hasPath_) written = "hasPath";
  if (onMeshField_ != onMesh_) written = "isOnNavMesh";
  if (cornersField_ != corners_) written = "corners";
  if (written) Log::Warning(std::string("NavMeshAgent.") + written + " is read only");
  velocityField_ = velocity_;
  remainingField_ = remaining_;
  statusField_ = NavMeshPathStatusName(status_);
  hasPathField_ = hasPath_;
  onMeshField_ = onMesh_;
  cornersField_ = corners_;
}

void NavMeshAgent::OnDestinationWritten() {
  // A scene file sets it before the agent is live: it is where the agent sets off for then.
  if (!gameObject() || !gameObject()->engine() || !isActiveAndEnabled()) {
    // SetDestination would refuse a target now, so it is kept here with a flag.
    destination_ = destinationField_;
    pendingDestination_ = true;
    return;
  }
  SetDestination(destinationField_);
}

}  // namespace cw
