/*
 * Checks the arithmetic behind three kinds of vehicle behaviour: a limiter that raises a body's
 * drag and then cuts its speed, wheels spun from a navigation agent's velocity, and a car driven
 * by tilt, touch or input axes. Each has a fixture that builds its objects in an Engine of its
 * own. The tests set velocities and inputs directly, then call single update methods or run
 * frames, and compare the result with worked values. Forces on the car are read from the body's
 * pending sums, so those tests depend on one step's contribution and not on simulated motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "race/PlayerCar.h"
#include "race/SimpleVelocityLimiter.h"
#include "race/WheelsRotation.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Degrees a transform is turned from where it started, about any axis.
float TurnedBy(const Transform& t) {
  // A quaternion and its negative are the same rotation, so the sign of w is dropped and the
  // result lies between 0 and 180 degrees. The clamp keeps a w rounded just above 1 from making
  // acos return NaN.
  float w = std::clamp(std::abs(t.localRotation.w), 0.0f, 1.0f);
  return 2.0f * std::acos(w) * math::kRad2Deg;
}

// The test framework constructs a new fixture for each test, so objects and input set in this
// engine do not carry over to the next one.
class ArcadeCarTest : public test_support::GameTest {
 protected:
  Engine engine;
};

// ---- the velocity limiter

class LimiterTest : public ArcadeCarTest {
 protected:
  // A body with drag 0.2 under a limiter from 10 to 20, cut at 30, drag 1 at the top.
  SimpleVelocityLimiter* Limiter(float start = 10.0f, float full = 20.0f) {
    GameObject* object = engine.CreateObject("Body");
    // The object stays inactive until the drag and the limits are set, because the limiter derives
    // its squared speeds and remembers the original drag from these values. Activating it earlier
    // could capture the defaults instead.
    object->SetActive(false);
    body = object->AddComponent<Rigidbody>();
    body->drag = 0.2f;
    auto* limiter = object->AddComponent<SimpleVelocityLimiter>();
    limiter->dragStartVelocity = start;
    limiter->dragMaxVelocity = full;
    limiter->maxVelocity = 30.0f;
    limiter->maxDrag = 1.0f;
    object->SetActive(true);
    return limiter;
  }
  Rigidbody* body = nullptr;
};

TEST_F(LimiterTest, DragFollowsTheSquaredSpeedBetweenStartAndFull) {
  SimpleVelocityLimiter* limiter = Limiter();
  EXPECT_FLOAT_EQ(limiter->originalDrag, 0.2f);
  EXPECT_FLOAT_EQ(limiter->sqrDragStartVelocity, 100.0f);
  // The range is a difference of squares, 20 * 20 - 10 * 10 = 300, not the square of the
  // difference.
  EXPECT_FLOAT_EQ(limiter->sqrDragVelocityRange, 300.0f);
  EXPECT_FLOAT_EQ(limiter->sqrMaxVelocity, 900.0f);
  const struct {
    float speed;
    float drag;
  } cases[] = {
      {0.0f, 0.2f},
      {9.9f, 0.2f},
      {10.0f, 0.2f},                           // the start speed itself: still the drag it had
      {15.0f, 0.2f + 0.8f * 125.0f / 300.0f},  // about 0.42 of the way, not half
      {20.0f, 1.0f},
      {25.0f, 1.0f},
  };
  // At speed 15 the squared speed is 225, which is 125 past the start of 100. That is 125 / 300 of
  // the range, so drag rises from 0.2 to about 0.53.
  for (const auto& c : cases) {
    body->velocity = {0.0f, 0.0f, c.speed};
    limiter->FixedUpdate();
    EXPECT_NEAR(body->drag, c.drag, 1e-5f) << c.speed;
    EXPECT_FLOAT_EQ(glm::length(body->velocity), c.speed) << "below the hard limit";
  }
}

TEST_F(LimiterTest, AboveTheHardLimitTheSpeedIsCutKeepingItsDirection) {
  SimpleVelocityLimiter* limiter = Limiter();
  Vector3 heading = glm::normalize(Vector3(3.0f, -1.0f, 4.0f));
  // 30 is the limit itself and passes unchanged, while 30.5 and 80 both come out at 30. The drag
  // is already at its top of 1 for all three.
  for (float speed : {30.0f, 30.5f, 80.0f}) {
    body->velocity = heading * speed;
    limiter->FixedUpdate();
    EXPECT_NEAR(glm::length(body->velocity), std::min(speed, 30.0f), 1e-4f) << speed;
    EXPECT_NEAR(glm::dot(glm::normalize(body->velocity), heading), 1.0f, 1e-5f) << speed;
    EXPECT_FLOAT_EQ(body->drag, 1.0f);
  }
}

TEST_F(LimiterTest, ASlowBodyGetsItsOwnDragBackAndAStandingOneStaysPut) {
  SimpleVelocityLimiter* limiter = Limiter();
  body->velocity = {0.0f, 0.0f, 25.0f};
  limiter->FixedUpdate();
  EXPECT_FLOAT_EQ(body->drag, 1.0f);
  // Zero velocity has no direction to normalize. The exact comparison below would fail if a NaN
  // got into the velocity.
  body->velocity = {0.0f, 0.0f, 0.0f};
  limiter->FixedUpdate();
  EXPECT_FLOAT_EQ(body->drag, 0.2f);
  EXPECT_EQ(body->velocity, Vector3(0.0f));
}

TEST_F(LimiterTest, DragThatTopsOutAtTheStartSpeedIsAStepNotADivisionByZero) {
  // With equal start and full speeds the squared range is 0. Anything above 10 must get full drag,
  // and 10 itself still counts as the start and keeps 0.2.
  SimpleVelocityLimiter* limiter = Limiter(10.0f, 10.0f);
  body->velocity = {0.0f, 0.0f, 10.5f};
  limiter->FixedUpdate();
  EXPECT_FLOAT_EQ(body->drag, 1.0f);
  body->velocity = {0.0f, 0.0f, 10.0f};
  limiter->FixedUpdate();
  EXPECT_FLOAT_EQ(body->drag, 0.2f);
}

// ---- wheels of an agent-driven vehicle

class WheelsTest : public ArcadeCarTest {
 protected:
  void SetUp() override {
    ArcadeCarTest::SetUp();
    // The wheels have to exist before WheelsRotation is added: it looks them up by name, and the
    // first test reads its list without running a frame.
    for (const char* name : WheelsRotation::kWheelNames)
      wheels.push_back(engine.CreateObject(name));
    GameObject* vehicle = engine.CreateObject("RcLand");
    agent = vehicle->AddComponent<NavMeshAgent>();
    spin = vehicle->AddComponent<WheelsRotation>();
  }
  std::vector<GameObject*> wheels;
  NavMeshAgent* agent = nullptr;
  WheelsRotation* spin = nullptr;
};

TEST_F(WheelsTest, TheWheelsTurnInProportionToTheAgentsSpeed) {
  for (std::size_t i = 0; i < wheels.size(); ++i) EXPECT_EQ(spin->wheels[i], wheels[i]);
  float dt = 1.0f / 60.0f;
  // SpinFor returns degrees for a time step: speed times relativeSpeed times dt. At speed 0.3 and
  // the initial factor of 100, a 60th of a second gives 0.5 degrees.
  EXPECT_FLOAT_EQ(spin->SpinFor(dt), 0.0f);
  agent->SetVelocity({0.0f, 0.0f, 0.3f});
  EXPECT_NEAR(spin->SpinFor(dt), 0.3f * 100.0f * dt, 1e-5f);
  agent->SetVelocity({0.3f, 0.0f, 0.4f});  // speed 0.5 on the ground, whichever way
  EXPECT_NEAR(spin->SpinFor(dt), 0.5f * 100.0f * dt, 1e-5f);
  spin->relativeSpeed = 40.0f;
  EXPECT_NEAR(spin->SpinFor(dt), 0.5f * 40.0f * dt, 1e-5f);

  // A frame's turn on every wheel, about its own x axis.
  agent->SetVelocity({0.0f, 0.0f, 0.6f});
  engine.Frame();
  // Read after the frame, so it is the length of the frame that turned the wheels. At 0.6 * 40 =
  // 24 degrees a second, a 60th of a second turns them 0.4 degrees.
  float frame = engine.deltaTime();
  for (GameObject* w : wheels) {
    EXPECT_NEAR(TurnedBy(w->transform()), 0.6f * 40.0f * frame, 1e-3f) << w->name();
    const Quaternion& q = w->transform().localRotation;
    EXPECT_GT(std::abs(q.x), 0.0f) << w->name();
    EXPECT_FLOAT_EQ(q.y, 0.0f) << w->name();
    EXPECT_FLOAT_EQ(q.z, 0.0f) << w->name();
  }
}

TEST_F(WheelsTest, AStandingAgentLeavesItsWheelsAlone) {
  engine.RunFrames(30);
  for (GameObject* w : wheels) EXPECT_FLOAT_EQ(TurnedBy(w->transform()), 0.0f) << w->name();
}

TEST_F(WheelsTest, EveryVehicleSpinsTheSameFirstFoundWheels) {
  GameObject* second = engine.CreateObject("Another");
  second->AddComponent<NavMeshAgent>();
  auto* other = second->AddComponent<WheelsRotation>();
  // No second set of wheels is created, so the lookup by name gives both vehicles the same
  // objects.
  EXPECT_EQ(other->wheels, spin->wheels);
}

// ---- the arcade car

class PlayerCarTest : public ArcadeCarTest {
 protected:
  void SetUp() override {
    ArcadeCarTest::SetUp();
    // The touch zones are fractions of the screen, so the pixel positions in the touch test hold
    // only for this size.
    engine.SetScreenSize(1280, 800);
    GameObject* object = engine.CreateObject("ArcadeCar");
    object->SetActive(false);
    body = object->AddComponent<Rigidbody>();
    body->mass = 1000.0f;
    engineSound = object->AddComponent<AudioSource>();
    car = object->AddComponent<PlayerCar>();
    for (const char* name : {"FLPivot", "FRPivot"})
      pivots.push_back(engine.CreateObject(name, object));
    // Each front wheel hangs from a pivot: steering turns the pivot and rolling turns the wheel,
    // so the two rotations stay separate. The list is in the order front-left, rear-left,
    // front-right, rear-right, which the car's own array must match.
    wheels = {engine.CreateObject("FL", pivots[0]), engine.CreateObject("RL", object),
              engine.CreateObject("FR", pivots[1]), engine.CreateObject("RR", object)};
    car->frontLeftWheel = wheels[0];
    car->rearLeftWheel = wheels[1];
    car->frontRightWheel = wheels[2];
    car->rearRightWheel = wheels[3];
    car->LFWheelTransform = pivots[0];
    car->RFWheelTransform = pivots[1];
    object->SetActive(true);
    engine.Frame();  // it starts
  }
  Input& input() { return engine.input(); }
  // One physics step's forces from the car's present state.
  void Step() {
    // Pending forces add up, so those of earlier steps are cleared first. carPhysicsUpdate then
    // refreshes the speed and direction values from the body's velocity before FixedUpdate applies
    // forces with them.
    body->ClearPending();
    car->carPhysicsUpdate();
    car->FixedUpdate();
  }
  void Touches(std::vector<Vector2> at) {
    std::vector<Touch> touches;
    int id = 0;
    for (Vector2 p : at) {
      Touch t;
      // Touches keep the order of the argument, which matters because the later touch decides when
      // both corners are held.
      t.fingerId = id++;
      t.position = p;
      touches.push_back(t);
    }
    input().SetTouches(touches);
  }

  Rigidbody* body = nullptr;
  AudioSource* engineSound = nullptr;
  PlayerCar* car = nullptr;
  std::vector<GameObject*> pivots;
  std::vector<GameObject*> wheels;
};

TEST_F(PlayerCarTest, SetUpTakesTheBodyAndTheWheelsInTheirOrder) {
  EXPECT_FLOAT_EQ(car->carMass, 1000.0f);
  EXPECT_EQ(body->centerOfMass, Vector3(0.0f, -0.7f, 0.35f));
  ASSERT_TRUE(car->wheelsReady());
  EXPECT_EQ(car->wheelTransform()[0], wheels[0]);  // front-left
  EXPECT_EQ(car->wheelTransform()[1], wheels[1]);  // rear-left
  EXPECT_EQ(car->wheelTransform()[2], wheels[2]);  // front-right
  EXPECT_EQ(car->wheelTransform()[3], wheels[3]);  // rear-right
}

TEST_F(PlayerCarTest, AMissingWheelIsOneErrorLine) {
  std::size_t since = Log::NextLineNumber();
  car->rearRightWheel = nullptr;
  // The car has already started with all four wheels, so the setup is run again to notice the one
  // taken away.
  car->setUpWheels();
  EXPECT_FALSE(car->wheelsReady());
  EXPECT_EQ(
      Log::Count("One or more of the wheel transforms have not been plugged in on the car", since),
      1u);
  car->rotateVisualWheels();  // and the car goes on without spinning them
}

TEST_F(PlayerCarTest, TiltSteersOnlyBeyondTheDeadzone) {
  const struct {
    float tilt;  // the device's x acceleration; the car doubles it
    float steer;
  } cases[] = {{0.0005f, 0.0f}, {-0.0005f, 0.0f}, {0.0006f, 0.0012f}, {-0.3f, -0.6f}};
  // The deadzone applies to the doubled value: 0.0005 becomes 0.001 and is dropped, while 0.0006
  // becomes 0.0012 and passes through whole, with nothing subtracted for the deadzone.
  for (const auto& c : cases) {
    input().SetAcceleration({c.tilt, 0.0f, -1.0f});
    car->checkInput();
    EXPECT_FLOAT_EQ(car->horizontal, c.steer) << c.tilt;
  }
  // Level, the keys and the stick steer.
  input().SetAcceleration({0.0f, 0.0f, -1.0f});
  input().SetAxis("Horizontal", -0.5f);
  car->checkInput();
  EXPECT_FLOAT_EQ(car->horizontal, -0.5f);
}

TEST_F(PlayerCarTest, TheBottomCornersAreThrottleAndBrake) {
  // 1280 x 800: the thirds are 426 wide and 266 high; touches count from the bottom left.
  const struct {
    std::vector<Vector2> touches;
    float throttle;
  } cases[] = {
      {{{854, 100}}, 0.0f},             // exactly on the line: not yet the throttle zone
      {{{855, 100}}, 1.0f},             // one pixel further right
      {{{855, 266}}, 0.0f},             // too high
      {{{425, 10}}, -1.0f},             // bottom left
      {{{426, 10}}, 0.0f},              // the middle third
      {{{900, 10}, {100, 10}}, -1.0f},  // both corners: the later touch decides
      {{{100, 10}, {900, 10}}, 1.0f},
  };
  // The throttle zone starts beyond 1280 - 426 = 854, not at twice 426, and the brake zone ends
  // before 426. Both need a height below 266.
  for (const auto& c : cases) {
    Touches(c.touches);
    car->checkInput();
    EXPECT_FLOAT_EQ(car->throttle, c.throttle) << c.touches.front().x << "," << c.touches.front().y;
  }
  // No touch: the keys and triggers.
  Touches({});
  input().SetAxis("Vertical", 0.7f);
  car->checkInput();
  EXPECT_FLOAT_EQ(car->throttle, 0.7f);
}

TEST_F(PlayerCarTest, StandingStillOnlyTheEngineForceActs) {
  car->throttle = 1.0f;
  car->horizontal = 1.0f;
  // A speed of 0.1 still counts as standing, so full steering gives no torque and only the forward
  // force remains.
  body->velocity = {0.0f, 0.0f, 0.1f};
  Step();
  float dt = engine.fixedDeltaTime();
  EXPECT_NEAR(body->pending().force.z, 300.0f * 1000.0f * dt, 1e-2f);
  EXPECT_EQ(body->pending().torque, Vector3(0.0f));
}

TEST_F(PlayerCarTest, ZeroSpeedZeroThrottleMovesNothingAndSpinsNoWheel) {
  Step();
  // A zero force may still be recorded as pending, so the check accepts that as well as no force
  // at all.
  EXPECT_FALSE(body->pending().any &&
               (body->pending().force != Vector3(0.0f) || body->pending().torque != Vector3(0.0f)));
  EXPECT_FLOAT_EQ(car->mySpeed, 0.0f);
  car->rotateVisualWheels();
  for (GameObject* w : wheels) EXPECT_FLOAT_EQ(TurnedBy(w->transform()), 0.0f) << w->name();
}

TEST_F(PlayerCarTest, MovingItTurnsGripsAndReversingFlipsTheTurn) {
  float dt = engine.fixedDeltaTime();
  car->horizontal = 0.5f;
  body->velocity = {2.0f, 0.0f, 10.0f};  // forwards and sliding to the right
  Step();
  EXPECT_FLOAT_EQ(car->rev, 1.0f);
  EXPECT_NEAR(body->pending().torque.y, 3.0f * 0.5f * 1000.0f * 800.0f * dt, 1.0f);
  float speed = std::sqrt(104.0f);
  // Grip depends on the whole speed, sideways part included: at about 10.2 it is 100 - 6.1 = 93.9.
  // The force is negative because it opposes the slide of 2 to the right.
  float grip = 100.0f - 30.0f * speed * 0.02f;
  EXPECT_NEAR(body->pending().force.x, -grip * 1000.0f * 2.0f * dt, 1.0f);

  body->velocity = {0.0f, 0.0f, -5.0f};
  Step();
  EXPECT_FLOAT_EQ(car->rev, -1.0f);
  // The steering input is still 0.5. Only the direction of travel has changed, and it flips the
  // sign of the turn and of the torque.
  EXPECT_FLOAT_EQ(car->actualTurn, -0.5f);
  EXPECT_LT(body->pending().torque.y, 0.0f);
}

TEST_F(PlayerCarTest, AtTopSpeedTheEngineGivesNoMore) {
  car->throttle = 1.0f;
  body->velocity = {0.0f, 0.0f, car->maxSpeed};
  Step();
  EXPECT_FLOAT_EQ(body->pending().force.z, 0.0f);
}

TEST_F(PlayerCarTest, GripFallsFromAHundredToTheCarsGripAtFifty) {
  // Grip falls evenly by 30 over the first 50 units of speed, so 25 gives 85. Past 50 it stays at
  // 70.
  const float cases[][2] = {{0, 100}, {25, 85}, {50, 70}, {80, 70}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(car->GripAt(c[0]), c[1]) << c[0];
}

TEST_F(PlayerCarTest, EnginePitchStepsWithSpeedAndStopsAtTwo) {
  // The pitch does not simply rise with speed: it is 0.8 at 20 but 0.775 at 35, so a faster car
  // can sound lower. At 200 it has reached the cap of 2.
  const float cases[][2] = {{0, 0.3f},   {20, 0.8f},   {35, 0.775f}, {45, 0.785f},
                            {60, 0.81f}, {100, 1.25f}, {200, 2.0f}};
  for (const auto& c : cases) EXPECT_NEAR(PlayerCar::PitchAt(c[0]), c[1], 1e-5f) << c[0];
  body->velocity = {0.0f, 0.0f, 20.0f};
  // The pitch comes from the speed this call stores, so it must run before engineSound writes to
  // the AudioSource.
  car->carPhysicsUpdate();
  car->engineSound();
  EXPECT_NEAR(engineSound->pitch, 0.8f, 1e-5f);
}

TEST_F(PlayerCarTest, WheelsSpinWithTheForwardSpeedAndTheFrontOnesSteer) {
  car->horizontal = -1.0f;
  body->velocity = {0.0f, 0.0f, 10.0f};
  car->carPhysicsUpdate();
  car->rotateVisualWheels();
  float frame = engine.deltaTime();
  for (GameObject* w : wheels)
    EXPECT_NEAR(TurnedBy(w->transform()), 10.0f * 1.6f * frame * 57.29578f, 1e-2f) << w->name();
  // Full left is -30 degrees, which reads back as 330 in Euler angles.
  EXPECT_NEAR(pivots[0]->transform().localEulerAngles().y, 330.0f, 1e-3f);
  EXPECT_NEAR(pivots[1]->transform().localEulerAngles().y, 330.0f, 1e-3f);
}

}  // namespace
}  // namespace cw
