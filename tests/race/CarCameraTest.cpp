/*
 * Checks how the chase camera changes its distance from the car when a boost starts and ends. The
 * boost and boostBack flags choose the direction, each frame eases TPSDistance between 6.12 and
 * 9.12, and two messages set the flags. The fixture builds a rig with the camera and its sound on
 * a child object, plus a tagged car. Tests either set the flags directly or send the messages,
 * then run frames and read the distance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "race/CarCamera.h"
#include "race/RaceCarController.h"
#include "race/RaceRegistry.h"
#include "state/MessageNames.h"

namespace cw {
namespace {

class CarCameraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registration is done once for the whole suite, before any test builds its objects.
    RegisterEngineComponents();
    RegisterRaceComponents();
  }
  void SetUp() override {
    auto rig = std::make_unique<GameObject>("CameraRig");
    rig->AddComponent<CarCamera>();
    auto eye = std::make_unique<GameObject>("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->AddComponent<AudioSource>()->clip = Asset{"clip/nitro"};
    rig->AddChild(std::move(eye));
    // The rig is handed over complete, child included, and the engine owns it from here. The raw
    // pointers kept below are therefore valid only while the engine keeps those objects.
    GameObject* root = engine.AddRoot(std::move(rig));
    camera = root->GetComponent<CarCamera>();
    sound = root->child(0)->GetComponent<AudioSource>();
    car = engine.CreateObject("Car");
    car->SetTag("Player");
  }
  float FlatDistance() const {
    // Height is left out because TPSDistance is compared with the distance along the ground.
    Vector3 d = camera->transform()->position() - car->transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  Engine engine;
  CarCamera* camera = nullptr;
  AudioSource* sound = nullptr;
  GameObject* car = nullptr;
};

// ---------------------------------------------------------------- the easing

struct EaseCase {
  const char* name;
  bool boost;
  bool boostBack;
  float from;
  int frames;
  float expect;
};

TEST_F(CarCameraTest, EachViewUpdateMovesTheDistanceTwoPercentOfTheWay) {
  const EaseCase cases[] = {
      {"boost, one frame", true, false, 6.12f, 1, 6.12f + 3.0f * 0.02f},
      {"boost, ten frames", true, false, 6.12f, 10, 9.12f - 3.0f * std::pow(0.98f, 10.0f)},
      {"boost, long", true, false, 6.12f, 400, 9.12f - 3.0f * std::pow(0.98f, 400.0f)},
      {"back in, one frame", false, true, 9.12f, 1, 9.12f - 3.0f * 0.02f},
      {"back in from part way", false, true, 8.0f, 5, 6.12f + 1.88f * std::pow(0.98f, 5.0f)},
      {"neither", false, false, 7.5f, 20, 7.5f},
      // Both on (boosting again while easing back): out, then in, within the same update.
      {"both", true, true, 6.12f, 1, 6.18f + (6.12f - 6.18f) * 0.02f},
  };
  // Each update leaves 98 percent of the remaining gap, so ten boosted frames from 6.12 give 9.12
  // - 3 * 0.817, about 6.67. Even 400 frames leave a gap of about 0.0009, as easing alone never
  // snaps to the target. All three fields are set for each case because the cases share one
  // camera.
  for (const EaseCase& c : cases) {
    camera->boost = c.boost;
    camera->boostBack = c.boostBack;
    camera->TPSDistance = c.from;
    for (int i = 0; i < c.frames; ++i) engine.Frame();
    EXPECT_NEAR(camera->TPSDistance, c.expect, 1e-4f) << c.name;
  }
}

TEST_F(CarCameraTest, TheViewIsPlacedBeforeTheDistanceEases) {
  camera->boost = true;
  engine.Frame();
  EXPECT_NEAR(FlatDistance(), 6.12f, 1e-4f);  // this frame's view still at the old distance
  EXPECT_NEAR(camera->TPSDistance, 6.18f, 1e-4f);
  engine.Frame();
  EXPECT_NEAR(FlatDistance(), 6.18f, 1e-4f);
}

// ---------------------------------------------------------------- the two messages

TEST_F(CarCameraTest, BoostingEffectPullsBackAndPlaysTheCamerasSound) {
  camera->gameObject()->SendMessage(msg::BoostingEffect);
  EXPECT_TRUE(camera->boost);
  EXPECT_TRUE(sound->isPlaying());
}

TEST_F(CarCameraTest, BoostingEffectWithoutASoundStillPullsBack) {
  engine.Destroy(sound);
  // The frame lets the destruction finish, so the call below finds no sound to play.
  engine.Frame();
  std::size_t mark = Log::NextLineNumber();
  camera->BoostingEffect();
  EXPECT_TRUE(camera->boost);
  EXPECT_EQ(Log::Count("no AudioSource on the camera", mark), 1u);
}

TEST_F(CarCameraTest, NoBoostingEffectEasesInThenSnapsAfterTwoSeconds) {
  camera->boost = true;
  engine.RunFor(1.0);
  camera->gameObject()->SendMessage(msg::NoBoostingEffect);
  EXPECT_FALSE(camera->boost);
  EXPECT_TRUE(camera->boostBack);
  float pulledBack = camera->TPSDistance;
  // At 60 frames a second the boost has reached about 8.23, and 1.9 s of easing brings it to about
  // 6.33. It is still short of 6.12, so the exact value below can only come from the snap at 2 s.
  engine.RunFor(1.9);
  EXPECT_TRUE(camera->boostBack);
  EXPECT_LT(camera->TPSDistance, pulledBack);
  EXPECT_GT(camera->TPSDistance, 6.12f);
  // 1.9 + 0.15 = 2.05 s, just past the two-second mark.
  engine.RunFor(0.15);
  EXPECT_FALSE(camera->boostBack);
  EXPECT_FLOAT_EQ(camera->TPSDistance, 6.12f);
}

}  // namespace
}  // namespace cw
