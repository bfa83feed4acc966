/*
 * Presses the reset button of a loaded fixture scene and checks, by game time, when a press is
 * accepted and where it puts the car. SetUp loads the scene, looks up the car and the button by
 * path and runs one frame, so a test begins with the opening lock already counting down.
 */
#include <gtest/gtest.h>

#include <string>

#include "packages/vehicle/VehicleMessages.h"
#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "race/CarReset.h"
#include "race/CarResetAndWrongWay.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// The fixture "Ring" (see CarResetAndWrongWayTest) with its reset button.
class CarResetTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow("Ring", &error)) << error;
    car = engine.FindPath("Car");
    button = engine.FindPath("Canvas/Reset")->GetComponent<Button>();
    engine.Frame();
  }

  SceneLoader loader{{CW_TEST_FIXTURES "/race"}};
  Engine engine;
  GameObject* car = nullptr;
  Button* button = nullptr;
};

TEST_F(CarResetTest, TheButtonFindsThePlayersCarAndIsLockedForItsFirstFourSeconds) {
  auto* reset = button->GetComponent<CarReset>();
  EXPECT_EQ(reset->PlayerCar, car);
  EXPECT_EQ(reset->myButton, button);
  // One frame already ran in SetUp, so this ends just short of four seconds; the next 0.2 s brings
  // the total past 4.05 s and the lock opens.
  engine.RunFor(3.85);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(car->transform().position(), Vector3(-40, 0.5f, 0));
  engine.RunFor(0.2);
  EXPECT_TRUE(button->Click());
}

TEST_F(CarResetTest, AClickResetsTheCarAndLocksTheButtonForFourSeconds) {
  engine.RunFor(4.1);
  Vector3 target = engine.FindPath("WayPoint Container/W0")->transform().position();
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(car->transform().position(), target);
  EXPECT_FALSE(button->isEnabled);
  // A second press within 4 s cannot happen; a request by another route does nothing.
  engine.RunFor(2.0);
  // Moved off the waypoint so that a reset that did run would show as a jump back to it.
  car->transform().SetPosition({-30, 0.5f, 0});
  EXPECT_FALSE(button->Click());
  car->SendMessage(msg::ResetCar);
  EXPECT_EQ(car->transform().position(), Vector3(-30, 0.5f, 0));
  // With the 2.0 s above this makes 4.1 s since the click, just past the lock.
  engine.RunFor(2.1);
  EXPECT_TRUE(button->isEnabled);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(car->transform().position(), target);
}

}  // namespace
}  // namespace cw
