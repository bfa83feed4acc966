/*
 * Runs navigation agents through small worlds built in code, and through the game's own tracks,
 * and checks where they end up, what they report and what they pass on the way. Most tests go the
 * same way: place colliders, add an agent, run a frame, set a destination, step the engine and
 * then judge positions on the ground plane. Walls, trenches and barriers are checked against
 * positions recorded frame by frame, so a shortcut in the middle of a run is caught as well as a
 * wrong end point. Where a test goes through several cases in one body, most build a separate
 * engine per case so nothing carries over, while the track test switches scenes in one engine.
 * Reported faults are checked by counting log lines from a number taken just before the action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "packages/track/CentreLine.h"
#include "packages/track/TrackBuilder.h"
#include "packages/track/TrackData.h"
#include "packages/track/TrackPackage.h"
#include "platform/base/Log.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/driver/Driver.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"

namespace cw {
namespace {

// The game's own tracks, read as data through the track package.
const std::string kAssets = std::string(CW_TEST_FIXTURES) + "/../../assets";

// Distance on the ground plane with height left out, so an agent that rides above its destination
// still counts as arrived.
float Flat(Vector3 a, Vector3 b) {
  return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

// The helpers here act on the fixture's own engine. Tests that create a local `fresh` engine can't
// use them and set up their objects by hand.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. The track scenes and the driver requests name component
  // types as text, so the types have to be registered before either is used.
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterTrackPackage();
  }

  // A fixed box, `size` long on each axis, its top face at `top`.
  GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, float yaw = 0.0f) {
    GameObject* o = engine.CreateObject(name);
    // The position is the middle of the box, so its top lies at centre.y + size.y / 2: a ground 1
    // m thick centred at -0.5 has its surface at 0. The yaw is in degrees.
    o->transform().localPosition = centre;
    o->transform().localRotation = math::Euler(Vector3(0.0f, yaw, 0.0f));
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // Flat ground 60 m square, its surface at y = 0.
  void Ground() { Box("Ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}); }

  NavMeshAgent* Agent(const std::string& name, Vector3 at, float speed = 6.0f) {
    GameObject* o = engine.CreateObject(name);
    o->transform().localPosition = at;
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    // At 20 m/s² the default 6 m/s takes about 0.3 s to reach, so tests that wait a second or more
    // see the agent at full speed.
    agent->acceleration = 20.0f;
    return agent;
  }

  // Runs until the agent has no path left or `seconds` have passed; every frame's position goes
  // to `seen`.
  void RunUntilArrived(NavMeshAgent* agent, double seconds, std::vector<Vector3>* seen = nullptr) {
    // The limit is engine time, not wall-clock time. Running out of it returns quietly, just as
    // arriving does, so the caller has to check the path or the position afterwards.
    for (double end = engine.time() + seconds; engine.time() < end;) {
      engine.Frame();
      // Stored before the path is checked, so the position of the arrival frame is in the list
      // too.
      if (seen) seen->push_back(agent->transform()->position());
      if (!agent->hasPath()) return;
    }
  }

  // The framework makes a new fixture for each test, so this engine starts empty in each of them.
  Engine engine;
};

// ---------------------------------------------------------------- the tracks

struct TrackCase {
  const char* scene;  // the game's scene that races on it
  const char* track;
};

// A box across one half of the road, from the centre line out to the barrier.
struct Block {
  // Lies at the height of the centre line; the collider made from it is raised by half its height
  // to stand on the road.
  Vector3 centre;
  float yaw;
  Vector3 half;
  // Turns the point into the box's own axes and compares x and z there, so height plays no part.
  // It tests a single point: for an agent this is its middle, not its rim.
  bool Covers(Vector3 p) const {
    Vector3 local = glm::inverse(math::Euler(Vector3(0.0f, yaw, 0.0f))) * (p - centre);
    return std::abs(local.x) < half.x && std::abs(local.z) < half.z;
  }
};

TEST_F(NavMeshAgentTest, OnEveryTrackAnAgentCrossesToTheFarSideRoundBlockedLanes) {
  SceneLoader loader({kAssets});
  engine.SetSceneSource(&loader);
  for (TrackCase c : {TrackCase{"Track1", "Meadow"}, TrackCase{"NewLevel", "Docks"},
                      TrackCase{"Dunes", "Dunes"}, TrackCase{"Level", "TestLoop"}}) {
    SCOPED_TRACE(c.scene);
    // The text is cut in two so the track's name can be put between the quotes. The agent's radius
    // of 1.2 and its speed come from this scene text, not from the Agent helper.
    std::string text = R"({ "objects": [
      { "name": "Track", "components": [ { "type": "TrackBuilder", "track": ")" +
                       std::string(c.track) + R"(" } ] },
      { "name": "Cop", "components": [ { "type": "NavMeshAgent", "speed": 30,
                                          "acceleration": 30, "radius": 1.2 } ] } ] })";
    std::string error;
    auto contents = loader.BuildFromText(c.scene, text, std::string(c.scene) + ".json", &error);
    ASSERT_TRUE(contents) << error;
    engine.SwitchTo(std::move(contents));
    auto* builder = engine.FindPath("Track")->GetComponent<TrackBuilder>();
    // The switch alone must have built the track, as no frame has run yet. The references taken
    // next point into the builder and hold while this scene is the current one.
    ASSERT_TRUE(builder && builder->built());
    const CentreLine& line = *builder->line();
    const TrackData& data = builder->data();
    float start = builder->DistanceAt(0.0f), lap = line.length();
    // One lane shut each way round, so whichever way is shorter needs a swerve.
    float inside = data.width * 0.5f + data.barrierDistance;
    std::vector<Block> blocks;
    // The destination is half a lap away. Going forwards passes the block at a quarter lap on the
    // right, going backwards the one at three quarters on the left.
    for (auto [share, side] : {std::pair{0.25f, 1.0f}, std::pair{0.75f, -1.0f}}) {
      float d = start + share * lap;
      Vector3 dir = line.DirectionAt(d);
      // The box reaches 0.3 m past both the centre line and the barrier, so no slit is left at
      // either end. With `inside` at 10 its middle is 5 m out and its half length 5.3, which
      // covers -0.3 to 10.3. The yaw comes from atan2(x, z), so a road along +z gives 0 and one
      // along +x gives 90 degrees.
      Block b{line.PointAt(d) + line.RightAt(d) * (side * inside * 0.5f),
              glm::degrees(std::atan2(dir.x, dir.z)), Vector3(inside * 0.5f + 0.3f, 1.0f, 2.0f)};
      // Half the height is 1, so lifting the middle by 1 sets the box's underside at the height of
      // the centre line.
      Box("Block", b.centre + Vector3(0.0f, 1.0f, 0.0f), b.half * 2.0f, b.yaw);
      blocks.push_back(b);
    }
    auto* agent = engine.FindPath("Cop")->GetComponent<NavMeshAgent>();
    agent->transform()->SetPosition(line.PointAt(start));
    Vector3 across = line.PointAt(start + 0.5f * lap);
    engine.Frame();
    ASSERT_TRUE(agent->SetDestination(across));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The remaining distance is measured along the path. Following the road has to be longer than
    // the straight line across the infield.
    EXPECT_GT(agent->remainingDistance(), Flat(line.PointAt(start), across));
    std::vector<Vector3> seen;
    RunUntilArrived(agent, 120.0, &seen);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Flat(agent->transform()->position(), across), 0.5f);
    // Set by coming within two half-widths of a block's middle. Without it the test could pass on
    // a way that met no block at all.
    bool swerved = false;
    for (Vector3 p : seen) {
      for (const Block& b : blocks) {
        // An ASSERT, so the first bad position ends the test instead of being reported again for
        // each frame that follows.
        ASSERT_FALSE(b.Covers(p)) << "through a block at " << p.x << ", " << p.z;
        swerved |= Flat(p, b.centre) < 2.0f * inside;
      }
      // Within the barriers all the way.
      ASSERT_LT(line.DistanceTo(p), inside) << p.x << ", " << p.z;
    }
    EXPECT_TRUE(swerved);
  }
}

// ---------------------------------------------------------------- agents among agents

TEST_F(NavMeshAgentTest, TwoAgentsWhoseWaysMeetNeverOverlap) {
  // Start and end of both agents. `toB` is read only when `bMoves` is set.
  struct Case {
    const char* what;
    bool street;  // between two walls 8 m apart, room to pass but only just
    Vector3 fromA, toA, fromB, toB;
    bool bMoves;
  };
  for (const Case& c : {
           // The two start 0.6 m apart sideways, so they don't meet in perfect symmetry, yet far
           // too close to pass without giving way: their radii add up to 2.2 m.
           Case{"head on in a street",
                true,
                {-15, 0, 0.3f},
                {15, 0, 0},
                {15, 0, -0.3f},
                {-15, 0, 0},
                true},
           Case{"across each other's way",
                false,
                {-15, 0, 0},
                {15, 0, 0},
                {0, 0, -15},
                {0, 0, 15},
                true},
           Case{"past one standing in the way",
                false,
                {-15, 0, 0},
                {15, 0, 0},
                {0, 0, 0},
                {0, 0, 0},
                false},
       }) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so agents and walls of the case before can't affect this one.
    Engine fresh;
    auto box = [&](Vector3 centre, Vector3 size) {
      GameObject* o = fresh.CreateObject("Box");
      o->transform().localPosition = centre;
      o->AddComponent<BoxCollider>()->size = size;
    };
    box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    if (c.street) {
      // The walls are 1 m thick and centred 4.6 m out, so their inner faces are at z = 4.1 and
      // -4.1. They run from x = -20 to 20, past both ends of the agents' ways.
      box({0.0f, 1.0f, 4.6f}, {40.0f, 2.0f, 1.0f});
      box({0.0f, 1.0f, -4.6f}, {40.0f, 2.0f, 1.0f});
    }
    auto agent = [&](Vector3 at, float radius) {
      GameObject* o = fresh.CreateObject("Agent");
      o->transform().localPosition = at;
      auto* a = o->AddComponent<NavMeshAgent>();
      a->speed = 6.0f;
      a->acceleration = 20.0f;
      a->radius = radius;
      return a;
    };
    // The radii differ on purpose of the check below: the least allowed distance is their sum, 2.2
    // m, less 5 cm of tolerance.
    NavMeshAgent* a = agent(c.fromA, 1.0f);
    NavMeshAgent* b = agent(c.fromB, 1.2f);
    fresh.Frame();
    ASSERT_TRUE(a->SetDestination(c.toA));
    if (c.bMoves) {
      ASSERT_TRUE(b->SetDestination(c.toB));
    }
    // Starts huge, so a run in which no frame was measured fails the nearness check instead of
    // passing it.
    float closest = 1e9f;
    // Goes on until both are done, since the one that arrives first may still be in the other's
    // way. The cap of 1200 frames ends a deadlock, which then shows in the arrival checks.
    for (int frame = 0; frame < 60 * 20 && (a->hasPath() || b->hasPath()); ++frame) {
      fresh.Frame();
      closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GE(closest, a->radius + b->radius - 0.05f);
    // Keeping apart proves nothing if the agents never met, so they must also have come within 3.5
    // m.
    EXPECT_LT(closest, 3.5f) << "they never came near each other";
    EXPECT_LT(Flat(a->transform()->position(), c.toA), 0.5f);
    if (c.bMoves) {
      EXPECT_LT(Flat(b->transform()->position(), c.toB), 0.5f);
    }
  }
}

TEST_F(NavMeshAgentTest, ReportsSpeedAndTurnsToWhereItGoes) {
  Ground();
  NavMeshAgent* agent = Agent("Runner", {-20.0f, 0.0f, 0.0f}, 5.0f);
  // The quarter turn from facing +z to facing +x takes about 0.125 s at this rate, well inside the
  // 3 s before the heading is checked.
  agent->angularSpeed = 720.0f;
  engine.Frame();
  ASSERT_TRUE(agent->SetDestination({20.0f, 0.0f, 0.0f}));
  // Three seconds at 5 m/s bring it to about x = -5.6 after the time lost speeding up. That leaves
  // room for the further second measured below without reaching x = 20 and braking.
  engine.RunFor(3.0);
  // Up to speed along +x, facing it, the velocity what the object really does.
  EXPECT_NEAR(glm::length(agent->velocity()), 5.0f, 0.05f);
  EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f, 1.0f);
  Vector3 before = agent->transform()->position();
  engine.RunFor(1.0);
  EXPECT_NEAR(Flat(before, agent->transform()->position()), 5.0f, 0.1f);
  // Nothing stands in the way, so the path is straight and what remains is just the difference in
  // x.
  EXPECT_NEAR(agent->remainingDistance(), 20.0f - agent->transform()->position().x, 0.05f);
  ASSERT_GE(agent->corners().size(), 2u);
  EXPECT_LT(Flat(agent->corners().back(), {20.0f, 0.0f, 0.0f}), 0.01f);
  // Stopped, it keeps its path and comes to a standstill.
  agent->isStopped = true;
  engine.RunFor(1.0);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

// No destination is set here: filling the agent's `path` list is enough to send it off.
TEST_F(NavMeshAgentTest, FollowsItsWaypointsInOrder) {
  Ground();
  NavMeshAgent* agent = Agent("Patrol", {0.0f, 0.0f, 0.0f}, 8.0f);
  for (Vector3 p : {Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(-10, 0, 10)}) {
    GameObject* w = engine.CreateObject("Waypoint");
    w->transform().localPosition = p;
    agent->path.push_back(w);
  }
  std::vector<Vector3> seen;
  // The way is 10 + 10 + 20 = 40 m, about 5 s at 8 m/s. The many frames left over show whether it
  // stays at the last waypoint or starts round again.
  for (int frame = 0; frame < 60 * 15; ++frame) {
    engine.Frame();
    seen.push_back(agent->transform()->position());
  }
  // Each waypoint reached, in the order of the list, and it stays at the last.
  std::size_t at = 0;
  // `at` isn't reset between waypoints, so the search for one starts where the previous was
  // reached. Passing them in the wrong order therefore fails, and a missed waypoint makes those
  // after it fail too.
  for (std::size_t w = 0; w < agent->path.size(); ++w) {
    Vector3 p = agent->path[w]->transform().position();
    while (at < seen.size() && Flat(seen[at], p) > 0.2f) ++at;
    EXPECT_LT(at, seen.size()) << "waypoint " << w;
  }
  EXPECT_LT(Flat(seen.back(), {-10.0f, 0.0f, 10.0f}), 0.2f)
      << seen.back().x << ", " << seen.back().z << " path " << agent->hasPath();
}

// Run once with a dynamic and once with a kinematic body, as the agent has to move either kind
// through its velocity.
TEST_F(NavMeshAgentTest, ABodyIsMovedThroughThePhysics) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Engine fresh;
    PhysicsWorld::Install(fresh);
    GameObject* ground = fresh.CreateObject("Ground");
    ground->transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground->AddComponent<BoxCollider>()->size = {60.0f, 1.0f, 60.0f};
    GameObject* car = fresh.CreateObject("Car");
    // The box is 1 m high, so at 0.6 its underside hangs 0.1 m above the ground.
    car->transform().localPosition = {-10.0f, 0.6f, 0.0f};
    auto* body = car->AddComponent<Rigidbody>();
    body->mass = 800.0f;
    body->isKinematic = kinematic;
    car->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
    auto* agent = car->AddComponent<NavMeshAgent>();
    agent->speed = 6.0f;
    // Half the box's height: the object's origin is in its middle, so this is how far above the
    // ground it must ride.
    agent->baseOffset = 0.5f;
    // Gives the dynamic body time to drop the last 0.1 m and settle before it is sent off.
    fresh.RunFor(0.5);
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    // At 6 m/s it covers at most 12 of the 20 m in this time, so it is still moving when its
    // velocity is read.
    fresh.RunFor(2.0);
    // Under way, the body's own velocity is what carries it.
    EXPECT_GT(body->velocity.x, 3.0f);
    for (double end = fresh.time() + 20.0; agent->hasPath() && fresh.time() < end;) fresh.Frame();
    EXPECT_FALSE(agent->hasPath());
    // The body's own collider is no obstacle, and it rides the ground it went over.
    EXPECT_LT(Flat(car->transform().position(), {10.0f, 0.0f, 0.0f}), 0.5f);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.15f);
  }
}

TEST_F(NavMeshAgentTest, APathLongerThanTheCrowdPlansIsWalkedToItsEnd) {
  // A comb of walls across a strip, open at alternate ends: the way through winds round every
  // one of them, more polygons long than the crowd's corridor holds.
  // Baked for agents of half a metre, which the 3.5 m between two walls lets through.
  NavMeshBakeSettings narrow;
  // Set before the first frame, so the mesh this test walks on is baked with it.
  narrow.agentRadius = 0.5f;
  NavMesh::Of(engine).SetBakeSettings(narrow);
  // Reaches from x = -190 to 190 and z = -20 to 20; the walls below leave 8 m of it open at one
  // end.
  Box("Strip", {0.0f, -0.5f, 0.0f}, {380.0f, 1.0f, 40.0f});
  struct Wall {
    float x, z;
  };
  std::vector<Wall> walls;
  for (int i = 0; i < 90; ++i) {
    // Even walls cover z = -20 to 12 and are open at the +z end, odd ones cover -12 to 20 and are
    // open at the other. They stand 4 m apart from x = -178 to 178.
    Wall w{-178.0f + 4.0f * static_cast<float>(i), (i % 2 ? 4.0f : -4.0f)};
    Box("Wall", {w.x, 1.0f, w.z}, {0.5f, 2.0f, 32.0f});
    walls.push_back(w);
  }
  NavMeshAgent* agent = Agent("Runner", {-188.0f, 0.0f, 0.0f}, 12.0f);
  engine.Frame();
  Vector3 end(188.0f, 0.0f, 0.0f);
  ASSERT_TRUE(agent->SetDestination(end));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // The whole way is known from the start, to its end.
  ASSERT_FALSE(agent->corners().empty());
  EXPECT_LT(Flat(agent->corners().back(), end), 0.01f);
  // Between two walls the way leads from beyond z = 12 to beyond -12 or back, 24 m each time. The
  // 89 crossings, plus 12 m to the first gap and 12 m from the last, make 90 * 24 = 2160 m before
  // any movement along x is counted.
  EXPECT_GT(agent->remainingDistance(), 90 * 24.0f);
  std::vector<Vector3> seen;
  // 2160 m at 12 m/s are 180 s, so the limit of 900 leaves ample time for slowing at the turns.
  RunUntilArrived(agent, 900.0, &seen);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(Flat(agent->transform()->position(), end), 0.5f)
      << agent->transform()->position().x << "," << agent->transform()->position().z << " v "
      << glm::length(agent->velocity()) << " corners " << agent->corners().size() << " next "
      << (agent->corners().size() > 1 ? agent->corners()[1].x : 0) << ","
      << (agent->corners().size() > 1 ? agent->corners()[1].z : 0) << " seen " << seen.size();
  // Uses the walls' true half sizes, 0.25 and 16, without the agent's radius, so it fails when the
  // agent's middle is inside a wall.
  for (Vector3 p : seen)
    for (const Wall& w : walls)
      ASSERT_FALSE(std::abs(p.x - w.x) < 0.25f && std::abs(p.z - w.z) < 16.0f)
          << "through the wall at " << w.x << ": " << p.x << ", " << p.z;
}

TEST_F(NavMeshAgentTest, ACollidersChangeIsBakedIn) {
  Ground();
  // A wall across the ground but for a gap at its end; then the gap is shut.
  GameObject* wall = Box("Wall", {0.0f, 1.0f, -5.0f}, {1.0f, 2.0f, 50.0f});
  NavMeshAgent* agent = Agent("Walker", {-10.0f, 0.0f, 0.0f});
  engine.Frame();
  ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
  // The wall covers z = -30 to 20, which leaves a gap from 20 to 30. By its corner the way is at
  // least 2 * sqrt(10² + 20²), about 44.7 m, against 20 m straight across.
  float round = agent->remainingDistance();
  EXPECT_GT(round, 40.0f);
  engine.RunFor(0.5);
  // On its way round, the wall goes: the agent takes the straight way from where it is.
  wall->SetActive(false);
  // Taken just before the frame that has to rebake, so only errors logged from here on are
  // counted.
  std::size_t since = Log::NextLineNumber();
  // One frame has to be enough to bake the change and replan. The destination isn't set again, so
  // the agent must keep it by itself.
  engine.Frame();
  EXPECT_EQ(Log::Count("[error]", since), 0u);
  Vector3 at = agent->transform()->position();
  EXPECT_NEAR(agent->remainingDistance(), Flat(at, {10.0f, 0.0f, 0.0f}), 0.1f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // And the wall back where it was is in the way again.
  wall->SetActive(true);
  engine.Frame();
  // The detour must come back too. In the time run so far the agent has gone only about 3 m and is
  // still on the near side of the wall.
  EXPECT_GT(agent->remainingDistance(), Flat(agent->transform()->position(), {10, 0, 0}) + 10.0f);
  RunUntilArrived(agent, 30.0);
  EXPECT_LT(Flat(agent->transform()->position(), {10.0f, 0.0f, 0.0f}), 0.5f);
}

// ---------------------------------------------------------------- bad input

TEST_F(NavMeshAgentTest, BadInputIsReportedAndTheAgentStaysPut) {
  // `line` is a piece of the log message that the case has to produce.
  struct Case {
    const char* what;
    bool ground;
    Vector3 start;
    Vector3 destination;
    const char* line;
  };
  for (const Case& c : {
           Case{"no collider", false, {0, 0, 0}, {5, 0, 0}, "no walkable surface"},
           Case{"far off the mesh", true, {0, 0, 0}, {500, 0, 500}, "is off the navigation mesh"},
           Case{"high above the mesh", true, {0, 0, 0}, {5, 30, 0}, "is off the navigation mesh"},
           Case{"agent off the mesh", true, {0, 40, 0}, {5, 0, 0}, "is not on the navigation mesh"},
       }) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    GameObject* o = fresh.CreateObject("Agent");
    o->transform().localPosition = c.start;
    if (c.ground) {
      GameObject* g = fresh.CreateObject("Ground");
      g->transform().localPosition = {0.0f, -0.5f, 0.0f};
      g->AddComponent<BoxCollider>()->size = {60.0f, 1.0f, 60.0f};
    }
    auto* agent = o->AddComponent<NavMeshAgent>();
    // Taken before the first frame, so a message logged during that frame counts as well as one
    // from SetDestination.
    std::size_t since = Log::NextLineNumber();
    fresh.Frame();
    EXPECT_FALSE(agent->SetDestination(c.destination));
    EXPECT_GE(Log::Count(c.line, since), 1u);
    EXPECT_GE(Log::Count("stays put", since), 1u);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    fresh.RunFor(1.0);
    // Compared exactly: a refused agent must not even be snapped to the mesh or nudged by a
    // rounding error.
    EXPECT_EQ(o->transform().position(), c.start);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
  }
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPathToTheNearestPoint) {
  // Two grounds with a trench between them too wide to step over.
  Box("West", {-15.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
  // West ends at x = -5 and East begins at 5, so the trench is 10 m wide.
  Box("East", {15.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
  NavMeshAgent* agent = Agent("Stranded", {-15.0f, 0.0f, 0.0f});
  engine.Frame();
  std::size_t since = Log::NextLineNumber();
  // A partial path still counts as success here. What tells the caller that the end won't be
  // reached is the path status, and a single log line.
  ASSERT_TRUE(agent->SetDestination({15.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Log::Count("cannot be reached", since), 1u);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  RunUntilArrived(agent, 20.0);
  Vector3 at = agent->transform()->position();
  // At the trench's near edge (less the agent's clearance), never over it.
  EXPECT_LT(at.x, -5.0f);
  // The lower bound shows that it really went up to the edge and didn't stop somewhere on the way:
  // it started at x = -15.
  EXPECT_GT(at.x, -7.0f);
}

// ---------------------------------------------------------------- the driver

TEST_F(NavMeshAgentTest, TheDriverReadsAnAgentsPathAndState) {
  Ground();
  NavMeshAgent* agent = Agent("Cop", {-10.0f, 0.0f, 0.0f});
  // Works on the same engine as the fixture, so its answers can be compared directly with the
  // agent's own values.
  Driver driver(engine);
  auto ask = [&](const std::string& line) { return nlohmann::json::parse(driver.Handle(line)); };
  auto get = [&](const std::string& field) {
    return ask(R"({"cmd":"get","path":"Cop","component":"NavMeshAgent","field":")" + field +
               R"("})");
  };
  // Before a destination is given the status is invalid, the same value a refused destination
  // leaves.
  EXPECT_EQ(get("pathStatus")["value"], "PathInvalid");
  // Writing the field has to start the agent off just as a call to SetDestination does.
  auto set = ask(
      R"({"cmd":"set","path":"Cop","component":"NavMeshAgent","field":"destination",
          "value":[10,0,0]})");
  ASSERT_TRUE(set["ok"]) << set.dump();
  // The driver itself steps the engine here, and the agent's movement checked below comes from
  // these frames.
  ask(R"({"cmd":"step","frames":30})");
  EXPECT_EQ(get("pathStatus")["value"], "PathComplete");
  EXPECT_EQ(get("hasPath")["value"], true);
  auto corners = get("corners")["value"];
  ASSERT_GE(corners.size(), 2u);
  // A corner is sent as an array of numbers, so index 0 of the last one is the destination's x.
  EXPECT_NEAR(corners.back()[0].get<float>(), 10.0f, 0.01f);
  // No frame runs between the two reads, so they may differ by no more than the rounding of the
  // text.
  EXPECT_NEAR(get("remainingDistance")["value"].get<float>(), agent->remainingDistance(), 1e-4f);
  EXPECT_GT(agent->transform()->position().x, -10.0f);
  // What the steering reports cannot be written from outside.
  std::size_t since = Log::NextLineNumber();
  // The reply is ignored. What matters is that the value stays as it was and that the attempt is
  // logged once.
  ask(R"({"cmd":"set","path":"Cop","component":"NavMeshAgent","field":"pathStatus",
          "value":"PathPartial"})");
  EXPECT_EQ(get("pathStatus")["value"], "PathComplete");
  EXPECT_EQ(Log::Count("NavMeshAgent.pathStatus is read only", since), 1u);
}

}  // namespace
}  // namespace cw
