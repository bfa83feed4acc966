/*
 * Drives cars built by testcar::Car through the engine and its physics and checks what comes out:
 * speed, gears, turning, boost, recovery from the roof, skid marks, inputs and sound. A typical
 * test adds a car, writes its pedals and steering directly, runs the engine for a stretch of
 * simulated time and reads the car back. The engine takes over the car's object while the test
 * keeps a bare pointer. Tests that compare two drives for exact equality give each its own engine,
 * so that no world state passes between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "packages/vehicle/VehicleMessages.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestCar.h"

namespace cw {
namespace {

class VehicleDrivingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterVehiclePackage();
  }
  void SetUp() override {
    PhysicsWorld::Install(engine);
    engine.AddRoot(testcar::Ground(5000.0f));
  }
  VehicleController* AddCar(float maxspeed, Vector3 at = {0, 0, -2000}) {
    VehicleController* car = nullptr;
    engine.AddRoot(testcar::Car("Car", at, maxspeed, &car));
    engine.RunFor(0.5);  // settle on the springs
    return car;
  }
  Vector3 Where(const VehicleController* car) const { return car->transform()->position(); }

  Engine engine;
};

// ---------------------------------------------------------------- straight line

TEST_F(VehicleDrivingTest, ACarOnItsSpringsRestsOnAllFourWheels) {
  VehicleController* car = AddCar(120.0f);
  engine.RunFor(1.0);
  EXPECT_EQ(car->groundedWheels(), 4);
  EXPECT_LT(car->speed(), 0.5f);
  EXPECT_NEAR(car->transform()->up().y, 1.0f, 1e-3f);
}

TEST_F(VehicleDrivingTest, FullThrottleReachesTheTopSpeedAndNeverPassesIt) {
  const float tops[] = {60.0f, 120.0f, 200.0f};
  float x = -1500.0f;
  // The same world keeps running from one top speed to the next, so each car gets its own lane 20
  // m over and is switched off when done.
  for (float top : tops) {
    VehicleController* car = AddCar(top, {x, 0, -2000});
    x += 20.0f;
    car->gasInput = 1.0f;
    float fastest = 0.0f;
    for (int second = 0; second < 40; ++second) {
      engine.RunFor(1.0);
      fastest = std::max(fastest, car->speed());
    }
    EXPECT_GT(car->speed(), top * 0.97f) << top;
    EXPECT_LE(fastest, top + 0.5f) << top;
    // Straight ahead, along +z, with the nose still pointing there.
    EXPECT_GT(Where(car).z, -2000.0f + 100.0f) << top;
    EXPECT_NEAR(car->transform()->forward().z, 1.0f, 1e-3f) << top;
    car->gameObject()->SetActive(false);
  }
}

TEST_F(VehicleDrivingTest, TheGearboxShiftsUpAsTheCarGathersSpeed) {
  VehicleController* car = AddCar(180.0f);
  EXPECT_EQ(car->currentGear(), 1);
  car->gasInput = 1.0f;
  int gear = 1;
  for (int i = 0; i < 30; ++i) {
    engine.RunFor(0.5);
    EXPECT_GE(car->currentGear(), gear);  // never down while accelerating
    gear = car->currentGear();
    EXPECT_LE(car->engineRPM(), car->maxRPM);
  }
  // Forward gears count from 1, so top gear has the same number as there are ratios. The 15 s run
  // must reach it.
  EXPECT_EQ(gear, static_cast<int>(car->gearRatios.size()));
}

TEST_F(VehicleDrivingTest, BrakesStopTheCarAndItStaysStopped) {
  VehicleController* car = AddCar(140.0f);
  car->gasInput = 1.0f;
  while (car->speed() < 100.0f) engine.RunFor(0.02);
  car->gasInput = 0.0f;
  car->brakeInput = 1.0f;
  float startZ = Where(car).z;
  int steps = 0;
  // The step cap, 20 s in all, makes a car that will not stop fail the test and not hang it. The
  // loop ends just above a standstill, because a brake held any longer would start to reverse the
  // car.
  while (car->forwardSpeed() > 0.3f && steps < 1000) {
    engine.RunFor(0.02);
    ++steps;
  }
  // 100 km/h on about 9 m/s² of braking: some 43 m and 3 s.
  EXPECT_LT(Where(car).z - startZ, 60.0f);
  // 100 km/h is 27.8 m/s: 27.8² / (2 × 9) is about 43 m and 27.8 / 9 about 3.1 s, so both bounds
  // leave some 40 per cent of slack.
  EXPECT_LT(steps * 0.02f, 4.5f);
  car->brakeInput = 0.0f;
  engine.RunFor(2.0);
  EXPECT_LT(car->speed(), 1.0f);
}

TEST_F(VehicleDrivingTest, HoldingTheBrakeAtAStandstillBacksUpSlowly) {
  VehicleController* car = AddCar(140.0f);
  car->brakeInput = 1.0f;
  engine.RunFor(6.0);
  EXPECT_TRUE(car->reversing());
  EXPECT_EQ(car->currentGear(), -1);
  EXPECT_LT(car->forwardSpeed(), -3.0f);
  EXPECT_LE(car->speed(), car->reverseSpeed + 0.5f);
  EXPECT_LT(Where(car).z, -2000.0f - 5.0f);
}

TEST_F(VehicleDrivingTest, WithoutControlTheCarIgnoresItsPedals) {
  VehicleController* car = AddCar(140.0f);
  car->canControl = false;
  car->gasInput = 1.0f;
  engine.RunFor(3.0);
  EXPECT_LT(car->speed(), 0.5f);
  car->canControl = true;
  engine.RunFor(1.0);
  EXPECT_GT(car->speed(), 10.0f);
}

// ---------------------------------------------------------------- turning

TEST_F(VehicleDrivingTest, SteeringTurnsTheCarTheWayItIsAsked) {
  const float sides[] = {1.0f, -1.0f};  // right (towards +x), then left
  float x = -1500.0f;
  for (float side : sides) {
    VehicleController* car = AddCar(140.0f, {x, 0, -2000});
    x += 200.0f;
    car->gasInput = 0.6f;
    engine.RunFor(2.0);
    car->steerInput = side;
    car->gasInput = 0.3f;
    engine.RunFor(2.0);
    float yaw = car->transform()->eulerAngles().y;
    // A left turn of 30 degrees may read as 330; less 360 that is -30, and times the side of -1 it
    // is 30, so one bound can test both directions.
    float signedYaw = yaw > 180.0f ? yaw - 360.0f : yaw;
    EXPECT_GT(signedYaw * side, 20.0f) << side;
    // x was already moved on to the next lane, so 200 is taken off again to get this car's start.
    EXPECT_GT((Where(car).x - (x - 200.0f)) * side, 2.0f) << side;
    car->gameObject()->SetActive(false);
  }
}

TEST_F(VehicleDrivingTest, SteeringNarrowsWithSpeed) {
  VehicleController* car = AddCar(220.0f);
  float atRest = car->steerLimit();
  car->gasInput = 1.0f;
  while (car->speed() < 150.0f) engine.RunFor(0.1);
  EXPECT_NEAR(atRest, car->steerAngle, 0.5f);
  EXPECT_LT(car->steerLimit(), atRest * 0.5f);
  EXPECT_GE(car->steerLimit(), car->highSpeedSteerAngle);
}

// ---------------------------------------------------------------- boost

// The package's boost is a plain switch: no throttle it waits for, no reserve that runs out.
TEST_F(VehicleDrivingTest, BoostIsOnWhileSwitchedOnAndTheCarHasControl) {
  struct Case {
    const char* name;
    bool boost, control;
    float gas;
    bool active;
  };
  const Case cases[] = {
      {"off", false, true, 1.0f, false},
      {"on", true, true, 1.0f, true},
      {"on without throttle", true, true, 0.0f, true},
      {"on without control", true, false, 1.0f, false},
  };
  VehicleController* car = AddCar(140.0f);
  for (const Case& c : cases) {
    car->boost = c.boost;
    car->canControl = c.control;
    car->gasInput = c.gas;
    engine.RunFor(0.02);
    EXPECT_EQ(car->boostActive(), c.active) << c.name;
  }
  // The last case left control off, which would keep the boost inactive.
  car->canControl = true;
  car->boost = true;
  engine.RunFor(60.0);
  EXPECT_TRUE(car->boostActive()) << "a boost held for a minute never runs dry";
}

TEST_F(VehicleDrivingTest, BoostingPullsHarderAndPastTheTopSpeed) {
  VehicleController* plain = AddCar(120.0f, {-20, 0, -2000});
  VehicleController* boosted = AddCar(120.0f, {20, 0, -2000});
  plain->gasInput = boosted->gasInput = 1.0f;
  boosted->boost = true;
  boosted->boostForce = 5200.0f;
  boosted->boostSpeedBonus = 0.15f;
  engine.RunFor(2.0);
  EXPECT_GT(boosted->speed(), plain->speed() + 3.0f);
  engine.RunFor(25.0);
  EXPECT_LE(plain->speed(), 120.5f);
  EXPECT_GT(boosted->speed(), 125.0f);
  // With a bonus of 0.15 the top speed is 120 × 1.15 = 138, so the boosted car may pass 120 but
  // has a ceiling of its own.
  EXPECT_LE(boosted->speed(), 120.0f * (1.0f + boosted->boostSpeedBonus) + 0.5f);
}

// Left at its defaults, a boost changes nothing: a car is only as strong as it was set up.
TEST_F(VehicleDrivingTest, ABoostWithItsDefaultsDrivesLikeNoBoost) {
  auto drive = [](bool boost) {
    Engine e;
    PhysicsWorld::Install(e);
    e.AddRoot(testcar::Ground(800.0f));
    VehicleController* car = nullptr;
    e.AddRoot(testcar::Car("Car", {0, 0, 0}, 120.0f, &car));
    e.RunFor(0.5);
    car->gasInput = 1.0f;
    car->boost = boost;
    e.RunFor(10.0);
    // Without this check the two runs could also match because the boost never came on.
    EXPECT_EQ(car->boostActive(), boost);
    Vector3 p = car->transform()->position();
    return std::vector<float>{p.x, p.y, p.z, car->speed(), car->engineRPM()};
  };
  EXPECT_EQ(drive(true), drive(false));
}

// ---------------------------------------------------------------- upright recovery

class UprightTest : public VehicleDrivingTest {
 protected:
  VehicleController* Upended(float roll) {
    VehicleController* car = nullptr;
    auto o = testcar::Car("Car", {0, 2.5f, 0}, 140.0f, &car);
    // The yaw of 30 gives the car a heading that the reset can be seen to keep; the roll alone
    // decides which way up it lands.
    o->transform().localRotation = math::Euler({0, 30, roll});
    engine.AddRoot(std::move(o));
    return car;
  }
};

struct UprightCase {
  const char* name;
  float roll;
  float lyingFor;   // seconds before the request
  float pushSpeed;  // m/s given to the car just before the request
  bool standsUp;
};

TEST_F(UprightTest, ResetCarActsOnlyOnASlowCarOnItsRoofForMoreThanThreeSeconds) {
  const UprightCase cases[] = {
      {"on its roof for 4 s", 180.0f, 4.0f, 0.0f, true},
      {"on its roof for 2 s", 180.0f, 2.0f, 0.0f, false},
      {"on its roof but moving at 18 km/h", 180.0f, 4.0f, 5.0f, false},
      {"on its wheels", 0.0f, 4.0f, 0.0f, false},
  };
  for (const UprightCase& c : cases) {
    VehicleController* car = Upended(c.roll);
    engine.RunFor(c.lyingFor);
    // Set with no engine step before the message, so friction has no time to slow the car: 5 m/s
    // is 18 km/h.
    if (c.pushSpeed > 0.0f) car->body()->velocity = {c.pushSpeed, 0, 0};
    bool wasUp = car->transform()->up().y > 0.9f;
    car->gameObject()->SendMessage(msg::ResetCar);
    engine.RunFor(2.0);
    bool isUp = car->transform()->up().y > 0.99f;
    // A car that was upright beforehand does not count as stood up, which is what the row on its
    // wheels needs to come out false.
    EXPECT_EQ(isUp && !wasUp, c.standsUp) << c.name;
    if (c.standsUp) {
      EXPECT_NEAR(car->transform()->eulerAngles().y, 30.0f, 3.0f) << c.name;  // same heading
      EXPECT_EQ(car->groundedWheels(), 4) << c.name;
      EXPECT_EQ(car->resetTime, 0.0f) << c.name;
    }
    // The next car starts from the same spot, so this one has to be gone first; a frame is run
    // before the other is added.
    Destroy(car->gameObject());
    engine.Frame();
  }
}

TEST_F(UprightTest, TheTimeOnItsRoofAddsUpAcrossSeparateSpells) {
  VehicleController* car = Upended(180.0f);
  engine.RunFor(2.0);
  float first = car->resetTime;
  EXPECT_GT(first, 1.0f);
  // Pushed along for a moment: too fast to count, but the time already spent stays.
  car->body()->velocity = {8, 0, 0};
  engine.RunFor(0.1);
  EXPECT_GE(car->resetTime, first);
  // The spells last 2 s and 2.5 s, so neither alone passes the three seconds that a reset needs;
  // together they do, even with the time lost to the drop.
  engine.RunFor(2.5);
  car->gameObject()->SendMessage(msg::ResetCar);
  engine.RunFor(2.0);
  EXPECT_GT(car->transform()->up().y, 0.99f);
}

// ---------------------------------------------------------------- skids

TEST_F(VehicleDrivingTest, DrivingStraightLaysNoSkidMarks) {
  VehicleController* car = AddCar(140.0f);
  car->gasInput = 1.0f;
  // 300 steps of 0.02 s are 6 s of full throttle. Looking after each step catches a brief skid,
  // and the marks are checked at the end for what was laid in between.
  for (int i = 0; i < 300; ++i) {
    engine.RunFor(0.02);
    for (const VehicleWheel* w : car->wheels()) ASSERT_FALSE(w->skidding()) << i;
  }
  for (const VehicleWheel* w : car->wheels()) EXPECT_TRUE(w->skidMarks().empty());
}

TEST_F(VehicleDrivingTest, AHandbrakeTurnSkidsTheRearWheels) {
  VehicleController* car = AddCar(140.0f);
  car->gasInput = 1.0f;
  while (car->speed() < 80.0f) engine.RunFor(0.02);
  car->gasInput = 0.0f;
  car->handbrakeInput = 1.0f;
  car->steerInput = 1.0f;
  bool rearSkidded = false;
  for (int i = 0; i < 40; ++i) {  // fewer steps than a wheel keeps marks for
    engine.RunFor(0.02);
    for (const VehicleWheel* w : car->wheels()) {
      if (!w->steer && w->skidding()) rearSkidded = true;
      // The report of the last step: how hard while it skids, nothing while it grips.
      if (w->skidding()) {
        EXPECT_GE(w->skidAmount(), 0.1f);
        EXPECT_LE(w->skidAmount(), 1.0f);
        EXPECT_FLOAT_EQ(w->skidAmount(), w->skidMarks().back().intensity);
      } else {
        EXPECT_EQ(w->skidAmount(), 0.0f);
      }
    }
  }
  EXPECT_TRUE(rearSkidded);
  for (const VehicleWheel* w : car->wheels()) {
    if (w->steer) continue;
    ASSERT_FALSE(w->skidMarks().empty());
    // The oldest mark must open a strip. This relies on the short run above: once old marks were
    // dropped, the front could be one from the middle of a strip.
    EXPECT_TRUE(w->skidMarks().front().startsStrip);
    EXPECT_NEAR(w->skidMarks().back().point.y, 0.02f, 0.05f);
  }
}

// ---------------------------------------------------------------- inputs and sound

TEST_F(VehicleDrivingTest, ThePlayersCarReadsKeysAxesAndTilt) {
  VehicleController* car = AddCar(140.0f);
  car->playerInput = true;
  Input& in = engine.input();
  in.SetAxis("Vertical", 1.0f);
  in.SetAxis("Horizontal", -0.5f);
  in.SetKey("Space", true);
  engine.Frame();
  EXPECT_FLOAT_EQ(car->gasInput, 1.0f);
  EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
  EXPECT_FLOAT_EQ(car->steerInput, -0.5f);
  EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
  // One axis serves both pedals: the positive half is gas and the negative half is brake with its
  // sign turned, so -0.25 gives a brake of 0.25.
  in.SetAxis("Vertical", -0.25f);
  in.SetKey("Space", false);
  car->useTilt = true;
  in.SetAcceleration({0.3f, 0, -1});
  engine.Frame();
  EXPECT_FLOAT_EQ(car->brakeInput, 0.25f);
  EXPECT_FLOAT_EQ(car->handbrakeInput, 0.0f);
  // The tilt steers on top of the stick, which still counts.
  EXPECT_FLOAT_EQ(car->steerInput, -0.5f + 0.3f * car->tiltSensitivity);
  in.ReleaseAxis("Horizontal");
  car->steerSensitivity = 0.5f;
  engine.Frame();
  // With the stick released the tilt alone is left, and steerSensitivity then halves it.
  EXPECT_FLOAT_EQ(car->steerInput, 0.3f * car->tiltSensitivity * 0.5f);
  in.SetAxis("Horizontal", -0.5f);
  // On-screen controls write the pedals themselves; the keyboard leaves them alone.
  car->useTouchControls = true;
  car->gasInput = 0.7f;
  // The vertical axis still stands at -0.25, so if it were read in this frame the 0.7 would not
  // survive.
  engine.Frame();
  EXPECT_FLOAT_EQ(car->gasInput, 0.7f);
}

TEST_F(VehicleDrivingTest, TheEngineNoteRisesWithTheRevs) {
  VehicleController* car = AddCar(140.0f);
  auto* sound = car->gameObject()->AddComponent<AudioSource>();
  // The source joins a car that is already running; this run gives the car time to find it and set
  // the idle pitch.
  engine.RunFor(0.5);
  float idle = sound->pitch;
  EXPECT_NEAR(idle, car->minPitch, 0.05f);
  car->gasInput = 1.0f;
  engine.RunFor(1.5);
  EXPECT_GT(sound->pitch, idle + 0.3f);
  EXPECT_LE(sound->pitch, car->maxPitch);
}

// ---------------------------------------------------------------- repeatability

TEST_F(VehicleDrivingTest, TheSameDriveEndsInTheSamePlaceEveryTime) {
  auto drive = [] {
    Engine e;
    PhysicsWorld::Install(e);
    e.AddRoot(testcar::Ground(800.0f));
    VehicleController* car = nullptr;
    e.AddRoot(testcar::Car("Car", {0, 0, 0}, 150.0f, &car));
    for (int i = 0; i < 400; ++i) {
      // The throttle changes each 50 steps, half first and then full, and the handbrake is on for
      // the first 10 of each 97. The two periods do not line up again within the 400 steps, so the
      // drive passes through many mixes of input.
      car->gasInput = (i / 50) % 2 ? 1.0f : 0.5f;
      car->steerInput = std::sin(static_cast<float>(i) * 0.03f);
      car->handbrakeInput = (i % 97) < 10 ? 1.0f : 0.0f;
      e.RunFor(0.02);
    }
    Vector3 p = car->transform()->position();
    Quaternion q = car->transform()->rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, car->engineRPM()};
  };
  // The floats are compared with no tolerance, so a result that depended on the clock or on
  // leftovers of the earlier run would show.
  EXPECT_EQ(drive(), drive());
}

}  // namespace
}  // namespace cw
