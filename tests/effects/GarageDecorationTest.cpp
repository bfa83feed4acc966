#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "effects/CenterMe.h"
#include "effects/Rotator.h"
#include "garage/CarManager.h"
#include "platform/base/Math.h"
#include "platform/components/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "state/HandOver.h"
#include "support/GameTest.h"

namespace cw {
namespace {

const char* const kCars[] = {"SpeedBolt", "Copperhead", "Tidewater",  "Ridgeback",
                             "Emberline", "Nightjar",   "Quillstorm", "Halcyon"};

// The decoration of the garage as its scene file places it.
class GarageDecorationTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
  }
  void TearDown() override {
    HandOver::PlayerIndex = 0;
    GameTest::TearDown();
  }
  void Open() {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Garage", &error)) << error;
    engine.Frame();
  }
  GameObject* At(const std::string& path) {
    GameObject* o = engine.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  CenterMe* Centre() {
    GameObject* root = At("Showroom");
    return root ? root->GetComponent<CenterMe>() : nullptr;
  }
  int ShownModel() {
    int shown = -1;
    for (int i = 0; i < 8; ++i) {
      GameObject* o = engine.FindPath(std::string("Showroom/Upright/") + kCars[i]);
      if (o && o->activeInHierarchy()) shown = i;
    }
    return shown;
  }
  void Run(double seconds) {
    double end = engine.time() + seconds;
    while (engine.time() < end) engine.Frame();
  }
  static float Yaw(const GameObject* o) { return o->transform().eulerAngles().y; }
  // The turn between two yaws, in degrees within (-180, 180].
  static float Turned(float from, float to) {
    return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  }

  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

TEST_F(GarageDecorationTest, TheCarouselListsTheShowroomModelsInRosterOrder) {
  Open();
  CenterMe* centre = Centre();
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(centre->Cars.size(), 8u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(centre->Cars[i], At(std::string("Showroom/Upright/") + kCars[i])) << kCars[i];
}

// The carousel's centring and the car manager read the same stored selection, so the car the
// carousel centres on is the one on show; a missing selection becomes the first car for both.
struct Selection {
  std::optional<int> stored;
  int selected;
  int shown;
  int storedAfter;
};

class CarouselSelectionTest : public GarageDecorationTest,
                              public ::testing::WithParamInterface<Selection> {};

TEST_P(CarouselSelectionTest, TheCentredCarIsTheOneTheManagerShows) {
  const Selection& c = GetParam();
  if (c.stored) Prefs::SetInt("SelectedIndex", *c.stored);
  Open();
  ASSERT_NE(Centre(), nullptr);
  EXPECT_EQ(Centre()->Selected, c.selected);
  EXPECT_EQ(ShownModel(), c.shown);
  ASSERT_TRUE(Prefs::HasKey("SelectedIndex"));
  EXPECT_EQ(Prefs::GetInt("SelectedIndex"), c.storedAfter);
}

// Out of the roster the manager falls back to showing the first car and selects it (its own
// rule, kept); the centring only mirrored the value it found and changes nothing on screen.
INSTANTIATE_TEST_SUITE_P(Stored, CarouselSelectionTest,
                         ::testing::Values(Selection{std::nullopt, 0, 0, 0}, Selection{0, 0, 0, 0},
                                           Selection{3, 3, 3, 3}, Selection{7, 7, 7, 7},
                                           Selection{42, 42, 0, 0}));

TEST_F(GarageDecorationTest, TheTurntableTurnsSlowlyAndTheCarsStayWhereTheDragLeftThem) {
  Open();
  GameObject* disc = At("Turntable");
  GameObject* cars = At("Showroom");
  ASSERT_NE(disc, nullptr);
  ASSERT_NE(cars, nullptr);
  auto* rotator = disc->GetComponent<Rotator>();
  ASSERT_NE(rotator, nullptr);
  EXPECT_GT(rotator->rotateSpeed, 0.0f);
  EXPECT_TRUE(disc->GetComponentsInChildren<Collider>(true).empty());
  EXPECT_EQ(cars->GetComponent<Rotator>(), nullptr);

  float discStart = Yaw(disc);
  Quaternion carsStart = cars->transform().rotation();
  double start = engine.time();
  Run(2.0);
  float expected = rotator->rotateSpeed * static_cast<float>(engine.time() - start);
  EXPECT_NEAR(Turned(discStart, Yaw(disc)), expected, 0.5f);
  // The disc turns about the vertical only: it stays flat under the cars.
  Vector3 up = disc->transform().rotation() * Vector3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  Quaternion carsNow = cars->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(carsStart, carsNow)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace cw
