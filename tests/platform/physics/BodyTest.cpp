/*
 * Drops, pushes, moves, removes and rebuilds rigid bodies in a physics world and checks where they
 * come to rest and what rays then hit. The fixture installs the world and a wide ground with its
 * surface at y = 0, so expected heights and ray distances follow from box sizes. Tests change
 * transforms, velocities or components between runs of the engine, and the next step has to pick
 * the change up. The expected values rest on a fixed step of 0.02 s: running for 0.02 is one step,
 * for 0.2 ten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {
namespace {

// `world` points at what Install returned for this engine and is set in SetUp, so it can be used
// from the start of each test body.
class BodyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterEngineComponents(); }
  void SetUp() override {
    // Installed before anything is added, so the ground and the crates join a world that already
    // exists. The opposite order has a test of its own further down.
    world = &PhysicsWorld::Install(engine);
    auto ground = std::make_unique<GameObject>("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    engine.AddRoot(std::move(ground));
  }

  // A one-metre box of mass 10 with its origin in the middle, so it rests at y = 0.5. The engine
  // takes over the object; the returned pointer is good until the body or its object is destroyed.
  Rigidbody* Crate(const std::string& name, Vector3 at, bool gravity = true) {
    auto o = std::make_unique<GameObject>(name);
    o->transform().localPosition = at;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 10.0f;
    rb->useGravity = gravity;
    o->AddComponent<BoxCollider>();
    engine.AddRoot(std::move(o));
    return rb;
  }
  // Casts 100 m straight down and reports the first collider met, which may be a crate and not the
  // ground. `distance` is left untouched on a miss.
  bool GroundUnder(Vector3 at, float* distance = nullptr) {
    RaycastHit hit;
    if (!world->Raycast(at, {0, -1, 0}, 100, &hit)) return false;
    if (distance) *distance = hit.distance;
    return true;
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
};

// ---------------------------------------------------------------- falling and resting

TEST_F(BodyTest, ACrateFallsAndComesToRestOnTheGround) {
  Rigidbody* crate = Crate("Crate", {0, 5, 0});
  // The 4.5 m drop takes about a second; the rest of the time is for settling.
  engine.RunFor(3.0);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(crate->velocity), 0.0f, 0.05f);
}

TEST_F(BodyTest, AKinematicBodyStaysWhereItsTransformPutsIt) {
  Rigidbody* lift = Crate("Lift", {0, 5, 0});
  lift->isKinematic = true;
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(lift->transform()->position().y, 5.0f);
  // Moving the transform is all a test or game has to do: the ray below must find the box at its
  // new place after the next steps.
  lift->transform()->localPosition = {10, 3, 0};
  engine.RunFor(0.1);
  float distance = 0.0f;
  ASSERT_TRUE(GroundUnder({10, 10, 0}, &distance));
  EXPECT_NEAR(distance, 6.5f, 1e-3f);  // the lift's top, 3 + 0.5
}

TEST_F(BodyTest, AMovedStaticColliderIsHitWhereItNowStands) {
  auto wall = std::make_unique<GameObject>("Wall");
  wall->transform().localPosition = {0, 5, 0};
  wall->AddComponent<BoxCollider>();
  GameObject* w = engine.AddRoot(std::move(wall));
  // Lets the world take in the wall at its first place, so the move that follows changes a
  // collider it already knows.
  engine.RunFor(0.1);
  w->transform().localPosition = {30, 2, 0};
  engine.RunFor(0.1);
  float distance = 0.0f;
  ASSERT_TRUE(GroundUnder({30, 10, 0}, &distance));
  // The wall's top is now at 2.5, and the ray starts at 10. The second ray, at the old place, must
  // pass through to the ground at 10.
  EXPECT_NEAR(distance, 7.5f, 1e-3f);
  ASSERT_TRUE(GroundUnder({0, 10, 0}, &distance));
  EXPECT_NEAR(distance, 10.0f, 1e-3f);
}

// ---------------------------------------------------------------- game code moving bodies

TEST_F(BodyTest, AHandMovedBodyCarriesOnFromThereWithItsSpeed) {
  Rigidbody* puck = Crate("Puck", {0, 10, 0}, false);
  puck->velocity = {2, 0, 0};
  engine.RunFor(1.0);
  EXPECT_NEAR(puck->transform()->position().x, 2.0f, 0.05f);
  // A reset puts the car on a waypoint: position only, speed untouched.
  puck->transform()->localPosition = {50, 10, 50};
  // Half a second at the kept 2 m/s adds 1 m, hence x = 51. If the move had reset the speed it
  // would stay at 50.
  engine.RunFor(0.5);
  EXPECT_NEAR(puck->transform()->position().x, 51.0f, 0.05f);
  EXPECT_NEAR(puck->transform()->position().z, 50.0f, 1e-3f);
  EXPECT_NEAR(puck->velocity.x, 2.0f, 1e-3f);
}

// A ray cast between steps (the renderer looking for what hides a light) builds the bodies
// that joined since the last step. The body must still start its next step from a Transform
// set after that ray, as it does when no ray was cast.
TEST_F(BodyTest, ABodyPlacedByHandAfterARayStartsFromWhereItWasPut) {
  // Two pairs that differ only in whether a ray is cast before the move. The pairs cover a body
  // that has not stepped yet and one that has to be rebuilt.
  struct Case {
    const char* name;
    bool steppedFirst;  // the body has run before; a new collider on it rebuilds it
    bool rayFirst;
  };
  const Case cases[] = {
      {"new body, no ray", false, false},
      {"new body, ray before the move", false, true},
      {"rebuilt body, no ray", true, false},
      {"rebuilt body, ray before the move", true, true},
  };
  std::vector<Vector3> landed;
  for (const Case& c : cases) {
    Engine e;
    PhysicsWorld& w = PhysicsWorld::Install(e);
    auto o = std::make_unique<GameObject>("Car");
    o->transform().localPosition = {0, 20, 0};
    auto* rb = o->AddComponent<Rigidbody>();
    // Without gravity the body stays exactly where it was put, so the landing places can be
    // compared directly.
    rb->useGravity = false;
    o->AddComponent<BoxCollider>();
    GameObject* car = e.AddRoot(std::move(o));
    if (c.steppedFirst) {
      e.RunFor(0.1);
      // A collider on a child also belongs to the body above it, so adding one after the first
      // steps makes the body be built again.
      auto bumper = std::make_unique<GameObject>("Bumper");
      bumper->AddComponent<BoxCollider>()->center = {0, 0, 1};
      car->AddChild(std::move(bumper));
    }
    RaycastHit hit;
    if (c.rayFirst) {
      // Passes through the place where the box stands before the move, so the body is built there,
      // with a position that is about to be out of date.
      EXPECT_TRUE(w.Raycast({0, 30, 0}, {0, -1, 0}, 100, &hit)) << c.name;
    }
    car->transform().localPosition = {40, 5, -12};
    e.RunFor(0.1);
    Vector3 at = car->transform().position();
    EXPECT_NEAR(glm::distance(at, Vector3(40, 5, -12)), 0.0f, 1e-3f) << c.name;
    // The height alone wouldn't show which object was hit, so the hit must also belong to this
    // body.
    bool found = w.Raycast({40, 30, -12}, {0, -1, 0}, 100, &hit) && hit.rigidbody() == rb;
    EXPECT_TRUE(found) << c.name << ": a ray finds the body where it was put";
    landed.push_back(at);
  }
  // Compared exactly, with no tolerance: entries 0 and 1 are the new body without and with the
  // ray, 2 and 3 the rebuilt one.
  EXPECT_EQ(landed[0], landed[1]) << "a ray must not change where the body goes";
  EXPECT_EQ(landed[2], landed[3]) << "a ray must not change where the body goes";
}

TEST_F(BodyTest, VelocityWrittenBetweenStepsIsWhatTheNextStepStartsFrom) {
  Rigidbody* puck = Crate("Puck", {0, 10, 0}, false);
  engine.RunFor(0.2);
  puck->velocity = {0, 0, -3};
  engine.RunFor(1.0);
  // The tolerance is a little more than one step of travel, 3 * 0.02 = 0.06 m, as the run may come
  // out one step longer or shorter.
  EXPECT_NEAR(puck->transform()->position().z, -3.0f, 0.07f);
  EXPECT_NEAR(puck->velocity.z, -3.0f, 1e-3f);
}

// One way of pushing and the speed it must give to the 10 kg crate in a single step.
struct ForceCase {
  const char* name;
  ForceMode mode;
  Vector3 applied;
  float expectVelocityX;  // after one step, mass 10
};

TEST_F(BodyTest, ForcesAndImpulsesChangeVelocityByTheirMode) {
  const ForceCase cases[] = {
      {"force: F dt / m", ForceMode::Force, {100, 0, 0}, 100 * 0.02f / 10},
      {"acceleration: a dt", ForceMode::Acceleration, {100, 0, 0}, 100 * 0.02f},
      {"impulse: J / m", ForceMode::Impulse, {100, 0, 0}, 100.0f / 10},
      {"velocity change: as given", ForceMode::VelocityChange, {3, 0, 0}, 3.0f},
  };
  // Each puck is put 10 m further along z, as the earlier ones stay in the world and must not be
  // touched.
  float z = 0.0f;
  for (const ForceCase& c : cases) {
    Rigidbody* puck = Crate(c.name, {0, 10, z}, false);
    // One step first, so the body is already in the world when it is pushed.
    engine.RunFor(0.02);
    // The same 100 gives 100 * 0.02 / 10 = 0.2 m/s as a force, 2 as an acceleration and 10 as an
    // impulse, so a mixed-up mode can't pass.
    puck->AddForce(c.applied, c.mode);
    engine.RunFor(0.02);
    EXPECT_NEAR(puck->velocity.x, c.expectVelocityX, 1e-3f) << c.name;
    // Forces last one step: the next leaves the speed alone.
    engine.RunFor(0.02);
    EXPECT_NEAR(puck->velocity.x, c.expectVelocityX, 1e-3f) << c.name;
    z += 10.0f;
  }
}

TEST_F(BodyTest, AForceOffTheCentreAlsoTurnsTheBody) {
  Rigidbody* puck = Crate("Puck", {0, 10, 0}, false);
  engine.RunFor(0.02);
  // Pushed forward (+z) at its right-hand edge (+x): it turns to the left, about -y.
  puck->AddForceAtPosition({0, 0, 50}, {0.5f, 10, 0}, ForceMode::Impulse);
  engine.RunFor(0.02);
  // 50 / 10 kg = 5 m/s, the same as for a push through the middle. The lever arm of 0.5 m along x
  // adds a turn of 0.5 * 50 about -y and takes nothing from the forward speed. The point of attack
  // is given in world space, hence its y of 10.
  EXPECT_NEAR(puck->velocity.z, 5.0f, 1e-3f);
  EXPECT_LT(puck->angularVelocity.y, -0.1f);
}

TEST_F(BodyTest, TurningAboutPlusYRaisesTheYawAsTransformsCountIt) {
  Rigidbody* top = Crate("Top", {0, 10, 0}, false);
  // Drag would slow the turn and spoil the simple sum: 0.5 rad/s for 1 s is 0.5 rad, about 28.6
  // degrees.
  top->angularDrag = 0.0f;
  top->angularVelocity = {0, 0.5f, 0};
  engine.RunFor(1.0);
  EXPECT_NEAR(top->transform()->eulerAngles().y, 0.5f * math::kRad2Deg, 0.5f);
  // +z turned towards +x, as math::Euler turns it.
  EXPECT_GT(top->transform()->forward().x, 0.4f);
}

TEST_F(BodyTest, DragTakesItsShareOfTheSpeedEachStep) {
  Rigidbody* puck = Crate("Puck", {0, 10, 0}, false);
  puck->drag = 2.0f;
  puck->velocity = {10, 0, 0};
  engine.RunFor(0.2);  // ten steps
  // Each step divides the speed by 1 + drag * dt = 1 + 2 * 0.02 = 1.04, which leaves about 6.76
  // after ten. A smooth exponential decay would give 6.70, outside the tolerance, so this pins
  // down the formula itself.
  EXPECT_NEAR(puck->velocity.x, 10.0f * std::pow(1.0f / 1.04f, 10.0f), 1e-2f);
}

TEST_F(BodyTest, TheCentreOfMassMovesTheBalanceNotThePlace) {
  Rigidbody* crate = Crate("Crate", {0, 5, 0});
  crate->centerOfMass = {0, -0.3f, 0};
  engine.RunFor(3.0);
  // The object's own origin, not the centre of mass, comes to rest half a box up.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  // The offset is carried into world space: 0.5 - 0.3 = 0.2.
  EXPECT_NEAR(crate->worldCenterOfMass().y, 0.2f, 0.02f);
}

// ---------------------------------------------------------------- joining and leaving

TEST_F(BodyTest, ASwitchedOffBodyLeavesTheWorldAndComesBackWhereItWas) {
  Rigidbody* crate = Crate("Crate", {0, 20, 0});
  engine.RunFor(0.5);
  float y = crate->transform()->position().y;
  // Takes effect at once: the body and its collider must be gone from the world before another
  // frame runs.
  crate->gameObject()->SetActive(false);
  EXPECT_FALSE(world->Contains(*crate));
  EXPECT_FALSE(world->Contains(*crate->gameObject()->GetComponent<BoxCollider>()));
  engine.RunFor(0.5);
  // Compared with the height at which it was switched off, as a body outside the world must not go
  // on falling.
  EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
  EXPECT_TRUE(GroundUnder({0, 30, 0}));
  float distance = 0.0f;
  GroundUnder({0, 30, 0}, &distance);
  EXPECT_NEAR(distance, 30.0f, 1e-3f);  // the crate is no longer in the way
  crate->gameObject()->SetActive(true);
  EXPECT_TRUE(world->Contains(*crate));
  engine.RunFor(0.5);
  // It falls again from where it stopped, by more than half a metre in half a second.
  EXPECT_LT(crate->transform()->position().y, y - 0.5f);
}

TEST_F(BodyTest, ADestroyedBodyLeavesTheWorldAtTheEndOfTheFrame) {
  Rigidbody* crate = Crate("Crate", {0, 3, 0});
  engine.RunFor(0.1);
  // The ground is counted too, so the test compares with the counts from before and not with zero.
  std::size_t bodies = world->bodyCount();
  std::size_t colliders = world->colliderCount();
  engine.Destroy(crate->gameObject());
  // Destroying takes hold at the end of this frame. After it `crate` points to nothing usable, so
  // the checks below ask only the world.
  engine.Frame();
  EXPECT_EQ(world->bodyCount(), bodies - 1);
  EXPECT_EQ(world->colliderCount(), colliders - 1);
  float distance = 0.0f;
  ASSERT_TRUE(GroundUnder({0, 10, 0}, &distance));
  EXPECT_NEAR(distance, 10.0f, 1e-3f);
  engine.RunFor(0.5);  // stepping on without it is fine
}

TEST_F(BodyTest, ADestroyedRigidbodyLeavesItsColliderBehindAsAFixedOne) {
  Rigidbody* crate = Crate("Crate", {0, 5, 0});
  engine.RunFor(0.2);
  float y = crate->transform()->position().y;
  // Fetched beforehand, because the body's pointer can't be used once the component is gone while
  // the object lives on.
  GameObject* o = crate->gameObject();
  // Destroys just the component. The collider left without a body turns into a fixed one, so the
  // box hangs in the air where it was.
  engine.Destroy(crate);
  engine.Frame();
  engine.RunFor(1.0);
  EXPECT_NEAR(o->transform().position().y, y, 0.05f);
  float distance = 0.0f;
  ASSERT_TRUE(GroundUnder({0, 10, 0}, &distance));
  EXPECT_LT(distance, 10.0f - 0.4f);  // the crate's collider still stands there
}

TEST_F(BodyTest, ABodyAddedAtRunTimeTakesTheCollidersBelowIt) {
  auto o = std::make_unique<GameObject>("Late");
  o->transform().localPosition = {0, 5, 0};
  auto child = std::make_unique<GameObject>("Part");
  // The collider sits on a child, so the body added to the parent later has to look below itself
  // to find its shape.
  child->AddComponent<SphereCollider>();
  o->AddChild(std::move(child));
  GameObject* late = engine.AddRoot(std::move(o));
  engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(late->transform().position().y, 5.0f);  // a fixed collider so far
  // The collider is in the world as a fixed one by now and has to be moved over to the new body,
  // or it would stay hanging at y = 5.
  late->AddComponent<Rigidbody>();
  engine.RunFor(3.0);
  EXPECT_NEAR(late->transform().position().y, 0.5f, 0.03f);  // fell, resting on the sphere
}

TEST_F(BodyTest, AWorldInstalledLateTakesWhatIsAlreadyThere) {
  // An engine of its own, because the fixture's already has a world installed.
  Engine other;
  auto o = std::make_unique<GameObject>("Crate");
  o->transform().localPosition = {0, 5, 0};
  o->AddComponent<Rigidbody>();
  o->AddComponent<BoxCollider>();
  GameObject* crate = other.AddRoot(std::move(o));
  PhysicsWorld& late = PhysicsWorld::Install(other);
  // A second install returns the world that is already there, so calling it again does no harm to
  // the bodies in it.
  EXPECT_EQ(&PhysicsWorld::Install(other), &late);
  EXPECT_EQ(late.bodyCount(), 1u);
  other.RunFor(0.5);
  // There is no ground in this engine, so the crate falls freely, about 1.2 m in half a second.
  EXPECT_LT(crate->transform().position().y, 4.0f);
}

// ---------------------------------------------------------------- repeatability

TEST_F(BodyTest, TheSameSceneRunsTheSameEveryTime) {
  // Builds everything anew in a local engine, so the two runs share no state through it.
  auto run = [] {
    Engine e;
    PhysicsWorld::Install(e);
    auto ground = std::make_unique<GameObject>("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    e.AddRoot(std::move(ground));
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i) {
      auto o = std::make_unique<GameObject>("Crate");
      // Each crate is set off a little sideways and tilted more than the one below, so they knock
      // into each other as they fall. For i = 2 it is at (0.6, 3.2, 0.4), turned by 20 and 14
      // degrees. Many contacts are what would bring out a dependence on order.
      o->transform().localPosition = {0.3f * static_cast<float>(i), 1.0f + 1.1f * i, 0.2f * i};
      o->transform().localRotation = math::Euler({10.0f * i, 7.0f * i, 0});
      o->AddComponent<Rigidbody>();
      o->AddComponent<BoxCollider>();
      crates.push_back(e.AddRoot(std::move(o)));
    }
    e.RunFor(3.0);
    std::vector<float> out;
    for (GameObject* c : crates) {
      Vector3 p = c->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // Exact equality of all 18 numbers. A tolerance would hide small differences that grow over a
  // longer run.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace cw
