/*
 * Checks where the minimap camera hangs and how it is turned, first over a bare tagged object
 * moved by hand, then over the player's car in four loaded scenes. The hand-built tests place the
 * car, run a frame and read the camera's transform. The scene test also checks that the picture
 * the camera draws is the one the top bar shows.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "race/MiniMapCamera.h"
#include "support/GameTest.h"

namespace cw {
namespace {

class MiniMapCameraTest : public test_support::GameTest {
 protected:
  GameObject* PlayerCar(Vector3 position, float yaw) {
    GameObject* car = engine.CreateObject("Car");
    // The camera finds its car by this tag, so a car without it would not be followed.
    car->SetTag("Player");
    Place(car, position, yaw);
    return car;
  }
  static void Place(GameObject* car, Vector3 position, float yaw) {
    // The car has no parent, so these local values are also its place and heading in the world.
    car->transform().localPosition = position;
    car->transform().localRotation = math::Euler({0, yaw, 0});
  }
  MiniMapCamera* MiniMap(bool turn = true) {
    GameObject* o = engine.CreateObject("MiniMap Camera");
    o->transform().localPosition = {0, 60, 0};
    // A pitch of 90 degrees points the camera straight down, the pose a scene would give it.
    o->transform().localRotation = math::Euler({90, 0, 0});
    o->AddComponent<Camera>()->targetTexture = Asset{"rendertexture/minimap"};
    auto* map = o->AddComponent<MiniMapCamera>();
    // Set after the component is added but before any frame runs, so the first update already
    // obeys it.
    map->turnWithPlayer = turn;
    return map;
  }

  Engine engine;
};

// The expected carForward follows from the yaw as (sin yaw, 0, cos yaw): 90 degrees gives (1, 0,
// 0) and 180 gives (0, 0, -1).
struct FollowCase {
  Vector3 car;
  float yaw;
  Vector3 carForward;  // on the ground
};

class MiniMapFollow : public MiniMapCameraTest, public ::testing::WithParamInterface<FollowCase> {};

// Over the car at its own height, looking straight down with the car's heading at the top of
// the picture.
TEST_P(MiniMapFollow, HangsAboveTheCarWithItsHeadingUp) {
  const FollowCase& c = GetParam();
  GameObject* car = PlayerCar({0, 0, 0}, 0);
  MiniMapCamera* map = MiniMap();
  // A first frame with the car at the origin makes the next one prove that the camera follows a
  // move, not just that it starts in the right place.
  engine.Frame();
  Place(car, c.car, c.yaw);
  engine.Frame();
  const Transform& t = *map->transform();
  EXPECT_NEAR(t.position().x, c.car.x, 1e-4f);
  // The height stays at 60 whether the car is at 2, 7.5 or -4, so it is not measured from the car.
  EXPECT_NEAR(t.position().y, 60.0f, 1e-4f);
  EXPECT_NEAR(t.position().z, c.car.z, 1e-4f);
  // Looking straight down, the camera's up vector lies flat on the ground, so it can be compared
  // with the car's heading.
  Vector3 down = t.forward(), top = t.up();
  EXPECT_NEAR(down.y, -1.0f, 1e-4f);
  EXPECT_NEAR(top.x, c.carForward.x, 1e-4f);
  EXPECT_NEAR(top.z, c.carForward.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cars, MiniMapFollow,
                         ::testing::Values(FollowCase{{10, 2, -30}, 0, {0, 0, 1}},
                                           FollowCase{{-250, 7.5f, 40}, 90, {1, 0, 0}},
                                           FollowCase{{3, -4, 5}, 180, {0, 0, -1}},
                                           FollowCase{{0, 0, 0}, 270, {-1, 0, 0}}));

TEST_F(MiniMapCameraTest, WithoutTurningItKeepsTheRotationTheSceneGaveIt) {
  GameObject* car = PlayerCar({0, 0, 0}, 0);
  MiniMapCamera* map = MiniMap(false);
  Quaternion given = map->transform()->rotation();
  engine.Frame();
  // The large yaw would show in the camera's rotation if it were still turning with the car.
  Place(car, {20, 0, 20}, 135);
  engine.Frame();
  EXPECT_NEAR(map->transform()->position().x, 20.0f, 1e-4f);
  Quaternion now = map->transform()->rotation();
  // The absolute value is taken because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(now, given)), 1.0f, 1e-6f);
}

TEST_F(MiniMapCameraTest, FindsThePlayerWhenCreatedOrOnceTheCarComesLater) {
  std::size_t since = Log::NextLineNumber();
  MiniMapCamera* map = MiniMap();
  engine.RunFrames(3);
  EXPECT_EQ(map->Player, nullptr);
  // One line over three frames: a missing player is reported once, while the search goes on until
  // the car appears.
  EXPECT_EQ(Log::Count("MiniMapCamera on MiniMap Camera: no object tagged Player", since), 1u);
  GameObject* car = PlayerCar({7, 0, 9}, 0);
  engine.Frame();
  EXPECT_EQ(map->Player, car);
  EXPECT_NEAR(map->transform()->position().x, 7.0f, 1e-4f);

  // Created with the car there: found at once.
  MiniMapCamera* second = MiniMap();
  // No frame has run since the second camera was made, so it must have found the car on creation.
  EXPECT_EQ(second->Player, car);
}

// Every track draws the minimap camera into the picture the top bar shows.
TEST_F(MiniMapCameraTest, EveryTrackShowsTheMiniMapInItsTopBar) {
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  engine.SetSceneSource(&loader);
  PhysicsWorld::Install(engine);
  // The scenes are loaded one after another into the same engine, so each camera must find the car
  // of its own scene.
  for (const char* scene : {"Track1", "NewLevel", "Dunes", "Level"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.Frame();
    GameObject* camera = engine.FindPath("MiniMap Camera");
    ASSERT_NE(camera, nullptr);
    auto* cam = camera->GetComponent<Camera>();
    auto* map = camera->GetComponent<MiniMapCamera>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Player, engine.FindWithTag("Player"));
    EXPECT_NE(camera->tag(), "MainCamera");
    GameObject* view = engine.FindPath("Canvas/TopBar/MiniMap/View");
    ASSERT_NE(view, nullptr);
    auto* image = view->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(cam->rendersToTexture());
    // Compared by parsed key and not by raw id, so the two ids may be written differently as long
    // as they name the same picture.
    EXPECT_EQ(RenderTextureSpec::Parse(image->texture.id).key,
              RenderTextureSpec::Parse(cam->targetTexture.id).key);
    Vector3 car = map->Player->transform().position();
    EXPECT_NEAR(camera->transform().position().x, car.x, 1e-3f);
    EXPECT_NEAR(camera->transform().position().z, car.z, 1e-3f);
  }
}

}  // namespace
}  // namespace cw
