/*
 * Checks what PhysicsWorld::Raycast reports: whether a ray hits, how far along, at which point,
 * with which normal and on which object. The fixture installs a physics world into an engine and
 * lays a flat slab with its top at y 0. Tests then place their own shapes through one helper and
 * shoot at them, so for a ray straight down the expected distance is the start height minus the
 * height of the top. Shapes are set through their fields after being placed, and the next ray must
 * see them so. The last test turns screen points into rays through a camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/CapsuleCollider.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"

namespace cw {
namespace {

// GoogleTest builds a new fixture for each test, so an object placed or switched off in one test
// is not seen by the next.
class RaycastTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterEngineComponents(); }
  void SetUp() override {
    world = &PhysicsWorld::Install(engine);
    auto ground = std::make_unique<GameObject>("Ground");
    // The centre at -0.5 with a height of 1 puts the top at y 0, so the height of a ray's start is
    // its distance to the ground. The slab reaches 50 to each side in x and z, which is why a ray
    // at x 60 falls beside it.
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    engine.AddRoot(std::move(ground));
  }

  template <class C>
  C* Place(const std::string& name, Vector3 at, Vector3 eulerDegrees = {0, 0, 0}) {
    auto o = std::make_unique<GameObject>(name);
    o->transform().localPosition = at;
    o->transform().localRotation = math::Euler(eulerDegrees);
    // The pointer is taken before the move below and stays good after it: moving a unique_ptr
    // hands over the object without relocating it.
    C* c = o->template AddComponent<C>();
    engine.AddRoot(std::move(o));
    return c;
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
};

// ---------------------------------------------------------------- the ground

struct GroundRay {
  const char* name;
  Vector3 origin;
  Vector3 direction;  // need not be unit length
  float maxDistance;
  bool hits;
  float distance;
};

TEST_F(RaycastTest, RaysMeetTheGroundAtTheRightDistance) {
  // The slanted ray drops 4 while going 4 sideways, so it runs 4 times the root of 2, about 5.66.
  // Lengths 2.01 and 1.99 bracket the 2 down to the slab. Direction {0, -7, 0} must still give 5,
  // as distance is in world units and not in multiples of the direction. A zero direction counts
  // as a miss.
  const GroundRay cases[] = {
      {"straight down", {3, 5, -2}, {0, -1, 0}, 100, true, 5.0f},
      {"down, not unit length", {3, 5, -2}, {0, -7, 0}, 100, true, 5.0f},
      {"slanted 45 degrees", {0, 4, 0}, {1, -1, 0}, 100, true, 4.0f * std::sqrt(2.0f)},
      {"just long enough", {0, 2, 0}, {0, -1, 0}, 2.01f, true, 2.0f},
      {"too short", {0, 2, 0}, {0, -1, 0}, 1.99f, false, 0},
      {"pointing up", {0, 2, 0}, {0, 1, 0}, 100, false, 0},
      {"beside the slab", {60, 2, 0}, {0, -1, 0}, 100, false, 0},
      {"no direction", {0, 2, 0}, {0, 0, 0}, 100, false, 0},
  };
  for (const GroundRay& c : cases) {
    RaycastHit hit;
    bool got = world->Raycast(c.origin, c.direction, c.maxDistance, &hit);
    // The fields of the hit are compared only after a reported hit; a case that rightly misses
    // ends at the continue below.
    ASSERT_EQ(got, c.hits) << c.name;
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.name;
    EXPECT_EQ(hit.gameObject(), engine.Find("Ground")) << c.name;
    EXPECT_EQ(hit.rigidbody(), nullptr) << c.name;
  }
}

TEST_F(RaycastTest, TriggersAreLookedThroughUnlessAskedFor) {
  auto* gate = Place<BoxCollider>("Gate", {0, 2, 0});
  gate->isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
  ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, 100, &hit, TriggerQuery::Collide));
  EXPECT_EQ(hit.gameObject()->name(), "Gate");
  // The gate keeps its default size: 2.5 down from y 5 puts its top at 2.5, half a unit above its
  // centre.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, ABodyCanBeLeftOutOfItsOwnRay) {
  auto* car = Place<Rigidbody>("Car", {0, 1, 0});
  car->useGravity = false;
  car->gameObject()->AddComponent<BoxCollider>();
  RaycastHit hit;
  // This ray starts at the centre of the car's own box, and the test asks only that it hits
  // something.
  ASSERT_TRUE(world->Raycast({0, 1, 0}, {0, -1, 0}, 100, &hit));
  ASSERT_TRUE(world->Raycast({0, 3, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.rigidbody(), car);
  // The same ray met the car just before. With the body named, its box is passed over and the slab
  // below answers.
  ASSERT_TRUE(world->Raycast({0, 3, 0}, {0, -1, 0}, 100, &hit, TriggerQuery::Ignore, car));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

// ---------------------------------------------------------------- shapes and turns

TEST_F(RaycastTest, ATurnedBoxIsHitWhereItsTurnPutsIt) {
  // 10 long along its own z; turned 90 degrees about y its length lies along world x.
  auto* beam = Place<BoxCollider>("Beam", {0, 5, 0}, {0, 90, 0});
  beam->size = {1, 1, 10};
  RaycastHit hit;
  // Once turned, the beam covers x -5 to 5 and z -0.5 to 0.5, so x 4 is above it and z 4 is not;
  // unturned, the two results would swap. Its top at 5.5 is 14.5 below the start.
  ASSERT_TRUE(world->Raycast({4, 20, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.gameObject()->name(), "Beam");
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
  ASSERT_TRUE(world->Raycast({0, 20, 4}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

struct ShapeRay {
  const char* name;
  float distance;  // from (0, 20, 0) straight down to the top of the shape at the origin
};

TEST_F(RaycastTest, EachShapeIsHitAtItsTop) {
  auto* sphere = Place<SphereCollider>("Sphere", {0, 5, 0});
  sphere->radius = 2.0f;
  sphere->center = {0, 1, 0};
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_NEAR(hit.distance, 12.0f, 1e-2f);  // top at 5 + 1 + 2

  // The sphere has to go first: its top at 8 would stop the ray before the capsule's at 7.
  sphere->gameObject()->SetActive(false);
  auto* capsule = Place<CapsuleCollider>("Capsule", {0, 5, 0});
  capsule->radius = 0.5f;
  capsule->height = 4.0f;  // along y: top at 5 + 2
  ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.gameObject()->name(), "Capsule");
  EXPECT_NEAR(hit.distance, 13.0f, 1e-2f);

  capsule->direction = 0;  // lying along x: top at 5 + radius
  // The direction was changed after a ray had already met the capsule standing. Refresh comes
  // before the next ray, which must find the top at 5.5.
  capsule->Refresh();
  ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-2f);
}

TEST_F(RaycastTest, ScaleOfTheObjectScalesItsShape) {
  auto* box = Place<BoxCollider>("Box", {0, 5, 0});
  box->gameObject()->transform().localScale = {1, 4, 1};
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, &hit));
  EXPECT_NEAR(hit.distance, 13.0f, 1e-3f);  // half height 2 above 5
}

TEST_F(RaycastTest, AMeshColliderTakesTheTrianglesItIsHanded) {
  engine.Find("Ground")->SetActive(false);
  // A ramp: rises from y 0 at z = 0 to y 10 at z = 10, 4 wide.
  auto* ramp = Place<MeshCollider>("Ramp", {0, 0, 0});
  // Three points make a triangle, and the two here share the diagonal from (-2, 0, 0) to (2, 10,
  // 10). The ray at x 0, z 5 comes down exactly on that seam and must not slip through. The slope
  // is 45 degrees, so the height there is 5 and the normal's z is the root of a half in size, with
  // either sign accepted.
  ramp->SetTriangles({{-2, 0, 0}, {-2, 10, 10}, {2, 10, 10}, {-2, 0, 0}, {2, 10, 10}, {2, 0, 0}});
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 20, 5}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.gameObject()->name(), "Ramp");
  EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
  EXPECT_NEAR(std::abs(hit.normal.z), std::sqrt(0.5f), 1e-3f);
  // Handed new triangles later, the collider is rebuilt from them.
  ramp->SetTriangles({{-2, 1, -10}, {-2, 1, 10}, {2, 1, 10}});
  // At z 5 the new triangle spans x -2 to 1, so the ray moves to x -1 to land well inside it.
  ASSERT_TRUE(world->Raycast({-1, 20, 5}, {0, -1, 0}, 100, &hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(RaycastTest, AMeshColliderWithNothingToBuildFromIsLeftOut) {
  // With the ground off, the empty collider is the one thing left that the ray could meet.
  engine.Find("Ground")->SetActive(false);
  Place<MeshCollider>("Empty", {0, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, &hit));
}

// ---------------------------------------------------------------- through the screen

TEST_F(RaycastTest, AScreenPointRayMatchesTheCamerasView) {
  // 20 above the ground looking straight down (+z of the camera is world -y).
  auto* camera = Place<Camera>("Camera", {0, 20, 0}, {90, 0, 0});
  camera->fieldOfView = 90.0f;
  float w = static_cast<float>(engine.screenWidth());
  float h = static_cast<float>(engine.screenHeight());
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(*camera, {w / 2, h / 2}, 100, &hit));
  EXPECT_NEAR(hit.point.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
  // The top edge of a 90 degree view is 45 degrees off the middle: 20 along the ground, and
  // the top of the picture is the camera's +y, world +z here.
  ASSERT_TRUE(world->Raycast(*camera, {w / 2, h}, 100, &hit));
  EXPECT_NEAR(hit.point.z, 20.0f, 1e-2f);
  EXPECT_NEAR(hit.point.x, 0.0f, 1e-2f);
  // The right edge reaches wider by the aspect.
  ASSERT_TRUE(world->Raycast(*camera, {w, h / 2}, 100, &hit));
  // Half the view's height reaches 20 along the ground, so half its width reaches 20 times width
  // over height.
  EXPECT_NEAR(hit.point.x, 20.0f * w / h, 2e-2f);
  Ray ray = PhysicsWorld::ScreenPointToRay(*camera, {w / 2, h / 2});
  // The ray starts on the near plane and not at the camera itself; looking down, that is nearClip
  // below 20.
  EXPECT_NEAR(ray.origin.y, 20.0f - camera->nearClip, 1e-4f);
}

}  // namespace
}  // namespace cw
