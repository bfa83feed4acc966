/*
 * Checks which trigger and collision events reach objects as bodies move through, rest in, land on
 * or vanish from each other. A helper builds boxes that each carry an EventLog, a kinematic one is
 * slid along x one fixed step at a time, and the collected lines are compared as whole lists, so a
 * repeated, missing or misordered event fails. Other tests let gravity do the moving, or start
 * with the shapes already overlapping. The physics world is installed before any object is added,
 * and events arrive only while the engine runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/components/BoxCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "support/EventLog.h"

namespace cw {
namespace {

using physicstest::EventLog;
using Events = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    // EventLog belongs to the test support and not to the engine's own components, so it is
    // registered by name here. The crate test needs this, as its objects come from a scene file.
    TypeRegistry::Add<EventLog>("EventLog");
  }
  void SetUp() override { PhysicsWorld::Install(engine); }

  // A box in the world; a trigger when asked, moving with a body of its own when `body` says.
  GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool trigger,
                  const char* body = nullptr, const std::string& tag = "Untagged") {
    auto o = std::make_unique<GameObject>(name);
    o->SetTag(tag);
    o->transform().localPosition = at;
    if (body) {
      auto* rb = o->AddComponent<Rigidbody>();
      // Any text other than "kinematic" gives a dynamic body; the cases below write "dynamic" for
      // it.
      rb->isKinematic = std::string(body) == "kinematic";
      // Without gravity a dynamic box stays where it was put, so overlaps depend on the given
      // positions alone. A test that wants a fall turns it back on.
      rb->useGravity = false;
    }
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    o->AddComponent<EventLog>();
    return engine.AddRoot(std::move(o));
  }
  // Gives a reference to the live list, not a copy, so a later call sees events added since. The
  // object must carry an EventLog.
  static const Events& Log(GameObject* o) { return o->GetComponent<EventLog>()->events; }

  // Slides a kinematic object along x, one fixed step at a time.
  void Slide(GameObject* o, float fromX, float toX, int steps) {
    // Both ends are visited, so 60 steps from -6 to 6 make 61 positions 0.2 apart. The step count
    // must be above 0, as it is divided by.
    for (int i = 0; i <= steps; ++i) {
      float x = fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps);
      o->transform().localPosition.x = x;
      // The engine runs after each move, so the world sees every position on the way and not just
      // the last.
      engine.RunFor(0.02);
    }
  }

  Engine engine;
};

// ---------------------------------------------------------------- who hears what

TEST_F(TriggerTest, BothSidesHearEnterAndExitOnceWithTheOtherObjectAndTag) {
  // Half sizes 1 and 0.5 make the two overlap while the car's centre is within 1.5 of the gate's.
  // The slide begins and ends well outside that, giving one enter and one exit.
  GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true, nullptr, "Checkpoint");
  GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, false, "kinematic", "PlayerCar");
  Slide(car, -6.0f, 6.0f, 60);
  EXPECT_EQ(Log(gate), (Events{"enter Car PlayerCar", "exit Car PlayerCar"}));
  EXPECT_EQ(Log(car), (Events{"enter Gate Checkpoint", "exit Gate Checkpoint"}));
}

TEST_F(TriggerTest, StayingInsideSendsNothingMore) {
  GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, false, "kinematic");
  Slide(car, -6.0f, 0.0f, 30);
  // Two seconds at the centre of the gate are many steps of unbroken overlap, and none of them may
  // add a line.
  engine.RunFor(2.0);
  EXPECT_EQ(Log(gate), (Events{"enter Car Untagged"}));
  Slide(car, 0.0f, 6.0f, 30);
  EXPECT_EQ(Log(gate), (Events{"enter Car Untagged", "exit Car Untagged"}));
}

TEST_F(TriggerTest, AFallingBodyThroughAGateInASceneFileHitsTheGroundOnce) {
  SceneLoader loader{{CW_TEST_FIXTURES "/physics"}};
  engine.SetSceneSource(&loader);
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow("TriggerGate", &error)) << error;
  engine.RunFor(4.0);
  GameObject* crate = engine.Find("Crate");
  EXPECT_EQ(Log(engine.Find("Gate")), (Events{"enter Crate PlayerCar", "exit Crate PlayerCar"}));
  // The order matters as much as the lines: the crate must have left the gate before it meets the
  // ground.
  EXPECT_EQ(Log(crate), (Events{"enter Gate Finish", "exit Gate Finish", "hit Ground Untagged"}));
  EXPECT_EQ(Log(engine.Find("Ground")), (Events{"hit Crate PlayerCar"}));
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

// Thousands of pieces placed at once go into the world without each looking for the others
// (the square of their number); a body that was already there still meets every one.
TEST_F(TriggerTest, ThousandsOfGatesPiledAroundAWaitingBodyEachReachIt) {
  GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, false, "kinematic");
  // Lets the car enter the world on its own first, so that it is the waiting body when the pile
  // arrives.
  engine.RunFor(0.1);
  const std::size_t count = 3000;
  auto pile = std::make_unique<GameObject>("Pile");
  // The boxes all sit on one object at the origin, each around the car, so one object brings 3000
  // separate overlaps.
  for (std::size_t i = 0; i < count; ++i) {
    auto* box = pile->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
  }
  engine.AddRoot(std::move(pile));
  engine.RunFor(0.1);
  EXPECT_EQ(Log(car), Events(count, "enter Pile Untagged"));
}

TEST_F(TriggerTest, ABodyDroppedOnThousandsOfPiledBoxesLandsOnThem) {
  auto pile = std::make_unique<GameObject>("Pile");
  for (int i = 0; i < 3000; ++i) pile->AddComponent<BoxCollider>()->size = {2, 2, 2};
  pile->AddComponent<EventLog>();
  GameObject* ground = engine.AddRoot(std::move(pile));
  engine.RunFor(0.1);
  GameObject* crate = Box("Crate", {0, 4, 0}, {1, 1, 1}, false, "dynamic");
  // Box switched gravity off, so it is put back for the fall. The pile's top is at 1 and the crate
  // is half a unit from centre to base, hence the resting height of 1.5.
  crate->GetComponent<Rigidbody>()->useGravity = true;
  engine.RunFor(3.0);
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
  // Must hold before front() is called, which is undefined on an empty vector. Only the first line
  // is compared; how many hits the pile reports is left open.
  ASSERT_FALSE(Log(ground).empty());
  EXPECT_EQ(Log(ground).front(), "hit Crate Untagged");
}

// A trigger needs a body on at least one side, as in the common engines: two fixed things
// overlapping report nothing.
struct PairCase {
  const char* name;
  const char* gateBody;   // nullptr: a fixed trigger
  const char* otherBody;  // nullptr: a fixed collider
  bool otherIsTrigger;
  bool reports;
};

TEST_F(TriggerTest, WhichPairsReport) {
  // Each row has the same shapes with the same overlap, so only the bodies and the trigger flag
  // decide the result. One body on either side is enough, and two triggers also report once one of
  // them has a body.
  const PairCase cases[] = {
      {"fixed trigger, fixed box", nullptr, nullptr, false, false},
      {"fixed trigger, fixed trigger", nullptr, nullptr, true, false},
      {"fixed trigger, kinematic box", nullptr, "kinematic", false, true},
      {"fixed trigger, dynamic box", nullptr, "dynamic", false, true},
      {"kinematic trigger, fixed box", "kinematic", nullptr, false, true},
      {"fixed trigger, kinematic trigger", nullptr, "kinematic", true, true},
  };
  float z = 0.0f;
  for (const PairCase& c : cases) {
    GameObject* gate = Box(std::string("Gate ") + c.name, {0, 0, z}, {2, 2, 2}, true, c.gateBody);
    Box(std::string("Other ") + c.name, {0.5f, 0, z}, {1, 1, 1}, c.otherIsTrigger, c.otherBody);
    engine.RunFor(0.1);
    EXPECT_EQ(Log(gate).size(), c.reports ? 1u : 0u) << c.name;
    // Earlier pairs stay in the world, so each new one is set 20 further along z, out of reach of
    // boxes at most 2 wide.
    z += 20.0f;
  }
}

TEST_F(TriggerTest, ATriggerOnACarDoesNotFireAgainstTheCarsOwnBody) {
  auto car = std::make_unique<GameObject>("Car");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  car->AddComponent<BoxCollider>();
  car->AddComponent<EventLog>();
  auto sensor = std::make_unique<GameObject>("Sensor");
  // The sensor has no Rigidbody of its own and sits under the car, whose box lies wholly inside
  // its radius of 2. They overlap from the first step, yet the log on the car must stay empty.
  auto* s = sensor->AddComponent<SphereCollider>();
  s->isTrigger = true;
  s->radius = 2.0f;
  car->AddChild(std::move(sensor));
  GameObject* live = engine.AddRoot(std::move(car));
  engine.RunFor(0.2);
  EXPECT_TRUE(Log(live).empty());
}

// ---------------------------------------------------------------- leaving the world

TEST_F(TriggerTest, ADisabledTriggerNoLongerFires) {
  // The nitro pickup switches its own collider off once collected.
  GameObject* pickup = Box("Pickup", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, false, "kinematic");
  pickup->GetComponent<BoxCollider>()->SetEnabled(false);
  Slide(car, -6.0f, 6.0f, 30);
  EXPECT_TRUE(Log(pickup).empty());
  // Switched back on while the car stands clear at x 6, so the enter comes from the way back and
  // not from the switching.
  pickup->GetComponent<BoxCollider>()->SetEnabled(true);
  Slide(car, 6.0f, -6.0f, 30);
  EXPECT_EQ(Log(pickup), (Events{"enter Car Untagged", "exit Car Untagged"}));
}

TEST_F(TriggerTest, AnObjectSwitchedOffInsideATriggerGetsNoExit) {
  GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, false, "kinematic");
  Slide(car, -6.0f, 0.0f, 30);
  car->SetActive(false);
  engine.RunFor(0.2);
  // Going inactive inside the gate adds no exit, so a script that counts enters against exits
  // would be left one over.
  EXPECT_EQ(Log(gate), (Events{"enter Car Untagged"}));
  // Back on inside the gate, it enters afresh.
  car->SetActive(true);
  engine.RunFor(0.2);
  EXPECT_EQ(Log(gate), (Events{"enter Car Untagged", "enter Car Untagged"}));
}

// A callback that switches off the other side must not leave the world delivering to it.
class SwitchOffOther : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
};

TEST_F(TriggerTest, ACallbackMaySwitchTheOtherSideOff) {
  GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  gate->AddComponent<SwitchOffOther>();
  GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, false, "kinematic");
  // The car first overlaps within 1.5 of the gate and is switched off there. The slide goes on
  // moving its transform, but it hears nothing, not even its own side of that enter.
  Slide(car, -6.0f, 0.0f, 30);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(Log(car).empty());
  EXPECT_EQ(Log(gate), (Events{"enter Car Untagged"}));
}

}  // namespace
}  // namespace cw
