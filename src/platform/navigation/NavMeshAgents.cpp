/*
 * Moves the agents of one engine over its mesh with a Detour crowd. StepAgents runs once per
 * physics step: Sync brings the crowd up to date with the scene, Follow picks new targets, the
 * crowd steers, and Advance carries the result back to transforms or bodies and publishes it to
 * the agent. Plan finds the whole way but hands the crowd one leg at a time through StartLeg. The
 * AgentRecord ties it together, with the crowd slot (-1 when not placed), the requested target,
 * the reachable goal and the current leg.
 */
#include "platform/navigation/NavMeshImpl.h"

namespace cw {

// ---------------------------------------------------------------- agents

namespace {

// `ahead`: how far the end of its path is, when the agent is on the last leg of it.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float ahead = -1.0f) {
  // Negative values from the agent's fields are lifted to usable ones before the crowd sees them.
  // The braking cap below is v = sqrt(2 * a * d): with acceleration 8 and 1 metre to go, the agent
  // may do 4 metres a second.
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  // A stopped agent keeps its path and slows to a standstill.
  p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
  // No faster than it can still stop from by the end of its path.
  if (ahead >= 0.0f) p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * ahead));
  // Both ranges grow with the agent: a radius of 1.25 looks 15 metres around for neighbours and
  // shortens its path over 37.5 metres.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  return p;
}

// Half extents of the box searched for the mesh around an agent. Radius 1.25 gives 2.5 across,
// radius 0.5 gives the floor of 2. Sync also takes the width as the limit between a nudge and a
// jump.
Vector3 Reach(const NavMeshAgent& a) {
  float across = std::max(2.0f, 2.0f * a.radius);
  return {across, std::max(2.0f, a.height), across};
}

Vector3 Foot(const NavMeshAgent& a) {
  // Move adds baseOffset back; the two must mirror each other, or Sync would take the difference
  // for an outside push.
  return a.transform()->position() - Vector3(0.0f, a.baseOffset, 0.0f);
}

// The yaw that faces along the velocity, reached at the agent's turning rate.
bool Turn(const NavMeshAgent& a, Vector3 velocity, float dt, Quaternion* out) {
  // Below this ground speed the direction is mostly noise, and the agent would twitch on the spot.
  if (!a.updateRotation || glm::length(Vector2(velocity.x, velocity.z)) < 0.05f) return false;
  // Yaw 0 looks along +z, hence x before z: a velocity along +x gives 90 degrees.
  float want = glm::degrees(std::atan2(velocity.x, velocity.z));
  float now = a.transform()->eulerAngles().y;
  // The short way round: from 350 to 10 the plain difference is -340, the remainder 20.
  float delta = std::remainder(want - now, 360.0f);
  float most = std::max(0.0f, a.angularSpeed) * dt;
  *out = math::Euler(Vector3(0.0f, now + std::clamp(delta, -most, most), 0.0f));
  return true;
}

}  // namespace

// Puts the agent into the crowd at the mesh point nearest its foot. It sets no move target, so a
// caller with a goal must call Plan afterwards.
bool NavMesh::Impl::Place(AgentRecord& r) {
  if (!crowd) return false;
  Vector3 onMesh;
  if (!Nearest(Foot(*r.agent), Reach(*r.agent), &onMesh)) {
    r.agent->SetOnMesh(false);
    return false;
  }
  // The mesh was eroded for bakedRadius, so a wider agent can brush walls; the flag keeps the
  // warning to one for this record.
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
  // The crowd answers -1 when it has no free slot, and the agent then counts as off the mesh.
  r.agent->SetOnMesh(r.crowd >= 0);
  return r.crowd >= 0;
}

// Leaves goal and status as they were: Publish still measures the distance to goal after an
// arrival.
void NavMesh::Impl::Stop(AgentRecord& r) {
  r.hasGoal = false;
  r.planned.clear();
  r.beyond.clear();
  if (crowd && r.crowd >= 0) crowd->resetMoveTarget(r.crowd);
}

// Plans from where the crowd has the agent to target and starts the first leg. False means that no
// move was started, and the status is then PathInvalid.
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
  // The height searched is a fixed 4 metres here, so a target given somewhat above or below the
  // ground is still found.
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
  // Plan runs again at the end of a leg and after a rebake; an agent already on its way is not
  // warned about once more.
  if (r.status == NavMeshPathStatus::PathPartial && !r.hasGoal)
    Log::Warning(who + ": the destination " + Where(target) +
                 " cannot be reached; it goes to the nearest point it can reach, " +
                 Where(reached));
  r.hasGoal = true;
  // goal is where the path really ends, while target keeps what was asked for, so a later Plan
  // tries for the real destination again.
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
  // A path within kLegPolygons goes to the crowd whole; a longer one is cut, and Advance plans
  // again near the cut.
  r.lastLeg = polys.size() <= static_cast<std::size_t>(kLegPolygons);
  r.leg = r.goal;
  dtPolyRef legRef = polys.back();
  if (!r.lastLeg) {
    // The farthest corner the crowd's corridor can still hold; past it, the next leg.
    std::size_t at = 0, chosen = 0;
    // Corner 0 is the start. Corners lie along the path in order, so the search for their polygons
    // just moves forward. If the limit were 10 and the corners lay in polygons 4, 9 and 13, the
    // one in 9 would be chosen.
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
      // A long straight stretch has no corner within the limit, so the leg aims for the point of
      // its last polygon nearest the goal.
      query->closestPointOnPoly(legRef, &r.goal.x, &r.leg.x, nullptr);
      r.beyond.assign(corners.begin() + 1, corners.end());
    }
  }
  crowd->requestMoveTarget(r.crowd, legRef, &r.leg.x);
}

// A destination set on the agent comes before its round of waypoints. The value -2 in waypoint
// means that no round is being walked.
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
  // With three waypoints, index 2 is followed by 0 when looping, and otherwise by -2, which ends
  // the round.
  if (next >= static_cast<int>(a.path.size())) next = a.loopPath ? 0 : -2;
  r.waypoint = next;
  GameObject* waypoint = next >= 0 ? a.path[static_cast<std::size_t>(next)] : nullptr;
  // The index has already moved on, so an empty entry is passed over and the following one is
  // tried in the next step.
  if (!waypoint) return;
  r.target = waypoint->transform().position();
  // A waypoint off the mesh ends the round, rather than failing again every step.
  if (!Plan(r, r.target)) r.waypoint = -2;
}

void NavMesh::Impl::Sync(AgentRecord& r) {
  dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag) {
    if (Place(r)) {
      // A newly placed crowd agent has no target of its own, so a goal from before has to be
      // planned again.
      if (r.hasGoal) Plan(r, r.target);
    } else if (!r.offMeshReported) {
      r.offMeshReported = true;
      Log::Error("NavMeshAgent on " + r.agent->gameObject()->path() +
                 " is not on the navigation mesh " + Where(Foot(*r.agent)) + ": it stays put");
    }
    return;
  }
  // The remaining distance is the one published last. On an earlier leg there is no braking, since
  // the agent is to run through its end.
  bool braking = r.hasGoal && r.lastLeg && r.agent->hasPath();
  dtCrowdAgentParams params = ParamsOf(*r.agent, braking ? r.agent->remainingDistance() : -1.0f);
  crowd->updateAgentParameters(r.crowd, &params);
  // Someone else moved it (the physics pushed the body, a game put the car back): the crowd
  // takes up where it is.
  Vector3 actual = Foot(*r.agent);
  float off = glm::distance(actual, V(ag->npos));
  if (off <= 1e-3f) return;
  // Too far for the corridor to follow, as after a teleport: the agent is taken out, placed afresh
  // and its path planned from there.
  if (off > Reach(*r.agent).x) {
    crowd->removeAgent(r.crowd);
    r.crowd = -1;
    if (Place(r) && r.hasGoal) Plan(r, r.target);
    return;
  }
  // The corridor slides along the mesh to the new place and may stop at an edge, so npos takes the
  // corridor's position, not the raw one.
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
  // Who moves the object depends on its body: without one the transform is set directly, a
  // kinematic one is moved through the physics, and a dynamic one just gets a velocity.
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
    // The corridor reaches to the end of this leg; the corners beyond it are appended so that the
    // agent sees its whole way.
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
    // Without a goal this is the straight distance to the last one, so an agent that has arrived
    // goes on reporting how close it stands.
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
  // The next leg is planned this far ahead, so the agent does not slow down at the cut: 5 metres
  // for a radius of 1.25, 8 for a radius of 2.
  float legEnd = std::max(5.0f, 4.0f * r.agent->radius);
  if (r.hasGoal && !r.lastLeg &&
      glm::distance(Vector2(ag->npos[0], ag->npos[2]), Vector2(r.leg.x, r.leg.z)) < legEnd)
    Plan(r, r.target);
  // An agent with nowhere to go is left where it stands, to the millimetre.
  if (r.hasGoal || glm::length(V(ag->vel)) > 1e-4f) Move(r, *ag, dt);
  // Must come before the arrival test, which reads the distance reported here.
  Publish(r, ag);
  if (r.hasGoal && r.lastLeg &&
      r.agent->remainingDistance() <= std::max(r.agent->stoppingDistance, kArrived)) {
    Stop(r);
    // Arrived, it stands: what speed is left would only carry it past.
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    // Published again, so that the agent shows no path and no speed within the same step.
    Publish(r, ag);
  }
}

void NavMesh::Join(NavMeshAgent& agent) {
  // Joining twice is harmless. The agent enters the crowd later, in Sync or SetDestination,
  // because there may be no mesh yet.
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
    // The slot is given back before the record goes, as the record alone knows its number.
    if (impl_->crowd && (*it)->crowd >= 0) impl_->crowd->removeAgent((*it)->crowd);
    list.erase(it);
    return;
  }
}

void NavMesh::StepAgents() {
  Impl& m = *impl_;
  double now = engine_->fixedTime();
  // Each agent may call this in a physics step; the unchanged fixed time turns away the calls
  // after the first.
  if (now == m.lastStep) return;
  m.lastStep = now;
  EnsureBaked();
  if (!m.crowd) return;
  float dt = engine_->fixedDeltaTime();
  // Separate passes, because the crowd update steers the agents against each other and needs their
  // positions and targets settled first.
  for (auto& r : m.agents) m.Sync(*r);
  for (auto& r : m.agents) m.Follow(*r);
  m.crowd->update(dt, nullptr);
  for (auto& r : m.agents) m.Advance(*r, dt);
}

bool NavMesh::SetDestination(NavMeshAgent& agent, Vector3 target) {
  // Ensures the record that is dereferenced below.
  Join(agent);
  Impl& m = *impl_;
  AgentRecord& r = *m.Of(agent);
  // A destination from code ends the round of waypoints.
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
  // Placed at once rather than at the next step, so that the caller gets the true answer from
  // Plan.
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
