/*
 * Checks the game's car controller on running physics: top speed from the saved game, gaining and
 * losing control, nitro, drift points, throttle, autopilot and setup from a scene file. The
 * fixture supplies an in-memory store, ground to drive on and cars that are complete before they
 * enter the engine, because the saved speed is dealt with as they come alive. Messages sent to the
 * car's object reach the controller, which changes its own inputs and drives the flames and the
 * camera rig; RunFor then lets physics act on the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "race/CarCamera.h"
#include "race/DriftCounter.h"
#include "race/RaceCarController.h"
#include "race/RaceRegistry.h"
#include "state/MessageNames.h"
#include "support/TestCar.h"

namespace cw {
namespace {

class RaceCarControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterRaceComponents();
  }
  void SetUp() override {
    // Prefs uses this store from here on, and gtest builds a new fixture for each test, so speeds
    // saved by one test do not reach the next.
    Prefs::Use(store.get());
    PhysicsWorld::Install(engine);
    engine.AddRoot(testcar::Ground(400.0f));
  }
  void TearDown() override {
    // Detached here because the store is a member and is destroyed soon after TearDown.
    Prefs::Use(nullptr);
    // A static flag, which would otherwise put drivers into the player cars of later tests.
    AIDriver::autopilot = false;
  }

  // A car as a track scene sets it up; the fields are in place before the car comes alive.
  RaceCarController* Car(const std::string& carName, float maxspeed, bool isAI,
                         const std::string& tag = "Untagged", float x = 0.0f) {
    // CarName forms the key, as in Viper_Speed, and isAI decides whether it is used at all; set
    // after AddRoot they would come too late for the lookup. The engine owns the car afterwards
    // and c only points to it.
    RaceCarController* c = nullptr;
    auto o = testcar::Car<RaceCarController>(carName, {x, 0, 0}, maxspeed, &c);
    o->SetTag(tag);
    c->CarName = carName;
    c->isAI = isAI;
    engine.AddRoot(std::move(o));
    return c;
  }
  // The chase rig: CarCamera on the root, the main camera below it.
  CarCamera* Rig() {
    auto rig = std::make_unique<GameObject>("CameraRig");
    rig->AddComponent<CarCamera>();
    auto eye = std::make_unique<GameObject>("Main Camera");
    // Nitro reaches the rig by way of the main camera, which is marked by this tag; a test without
    // a rig gets a log line instead.
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->AddComponent<AudioSource>()->clip = Asset{"clip/nitro"};
    rig->AddChild(std::move(eye));
    return engine.AddRoot(std::move(rig))->GetComponent<CarCamera>();
  }

  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
  Engine engine;
};

// ---------------------------------------------------------------- top speed from the saved game

TEST_F(RaceCarControllerTest, NoStoredSpeedSeedsTheSceneValueWhichLaterCreationsRead) {
  // A missing key is written on creation, with the car's scene value of 150; a key that exists is
  // read and left as it is.
  RaceCarController* first = Car("Viper", 150.0f, false);
  EXPECT_FLOAT_EQ(first->maxspeed, 150.0f);
  ASSERT_TRUE(Prefs::HasKey("Viper_Speed"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Viper_Speed"), 150.0f);
  // The next race's scene says 130, but the saved value counts.
  RaceCarController* again = Car("Viper", 130.0f, false, "Untagged", 10.0f);
  EXPECT_FLOAT_EQ(again->maxspeed, 150.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Viper_Speed"), 150.0f);
}

TEST_F(RaceCarControllerTest, AStoredUpgradeIsTheTopSpeed) {
  Prefs::SetFloat("Viper_Speed", 187.5f);
  EXPECT_FLOAT_EQ(Car("Viper", 150.0f, false)->maxspeed, 187.5f);
}

TEST_F(RaceCarControllerTest, ComputerCarsNeitherReadNorWriteTheKey) {
  Prefs::SetFloat("Viper_Speed", 187.5f);
  EXPECT_FLOAT_EQ(Car("Viper", 150.0f, true)->maxspeed, 150.0f);
  // No Cobra_Speed is stored yet, so this shows that a computer car does not seed one either.
  Car("Cobra", 140.0f, true, "Untagged", 10.0f);
  EXPECT_FALSE(Prefs::HasKey("Cobra_Speed"));
}

// ---------------------------------------------------------------- control

TEST_F(RaceCarControllerTest, EnablingAComputerCarGivesItThePlayersRaisedTopSpeedPlusFive) {
  Prefs::SetFloat("Viper_Speed", 200.0f);  // raised in the garage
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  RaceCarController* rival = Car("Cobra", 140.0f, true, "Enemy", 10.0f);
  // Both cars start with control, so it is taken away first to let EnableControls show its effect.
  player->gameObject()->SendMessage(msg::DisableControls);
  rival->gameObject()->SendMessage(msg::DisableControls);
  EXPECT_FALSE(rival->canControl);
  player->gameObject()->SendMessage(msg::EnableControls);
  rival->gameObject()->SendMessage(msg::EnableControls);
  EXPECT_TRUE(player->canControl);
  EXPECT_FLOAT_EQ(player->maxspeed, 200.0f);
  EXPECT_TRUE(rival->canControl);
  EXPECT_EQ(rival->PlayerCar, player);
  // 200 + 5: measured from the player's saved speed, not from the scene's 150, which would give
  // 155.
  EXPECT_FLOAT_EQ(rival->maxspeed, 205.0f);
}

TEST_F(RaceCarControllerTest, AComputerCarWithNoPlayerToMeasureAgainstGetsNoControl) {
  RaceCarController* rival = Car("Cobra", 140.0f, true, "Enemy");
  rival->DisableControls();
  // Something is tagged Player, but it is no car.
  engine.CreateObject("Marker")->SetTag("Player");
  std::size_t mark = Log::NextLineNumber();
  rival->gameObject()->SendMessage(msg::EnableControls);
  EXPECT_FALSE(rival->canControl);
  EXPECT_EQ(rival->PlayerCar, nullptr);
  EXPECT_FLOAT_EQ(rival->maxspeed, 140.0f);
  EXPECT_EQ(Log::Count("no object tagged Player carries a vehicle controller", mark), 1u);
}

TEST_F(RaceCarControllerTest, DisableControlsLeavesTheCarCoasting) {
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  player->gasInput = 1.0f;
  engine.RunFor(2.0);
  float moving = player->speed();
  player->gameObject()->SendMessage(msg::DisableControls);
  engine.RunFor(0.5);
  EXPECT_FALSE(player->canControl);
  // The lower bound rules out braking, and the upper one rules out a throttle that still pulls.
  EXPECT_GT(player->speed(), moving * 0.8f);  // rolls on; nothing brakes it
  EXPECT_LT(player->speed(), moving);
}

// ---------------------------------------------------------------- nitro

TEST_F(RaceCarControllerTest, BoostingTwiceStaysOnAndNoboostingOnceTurnsItAllOff) {
  CarCamera* rig = Rig();
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  for (const char* name : {"FlameL", "FlameR"}) {
    GameObject* flame = engine.CreateObject(name, player->gameObject());
    flame->SetActive(false);
    player->boostFlames.push_back(flame);
  }
  player->gameObject()->SendMessage(msg::boosting);
  player->gameObject()->SendMessage(msg::boosting);
  // Set, not added up: the second message leaves 1.7, so one Noboosting is enough to return to
  // 1.0.
  EXPECT_FLOAT_EQ(player->boostInput, 1.7f);
  for (GameObject* flame : player->boostFlames) EXPECT_TRUE(flame->activeSelf());
  EXPECT_TRUE(rig->boost);

  std::size_t mark = Log::NextLineNumber();
  player->gameObject()->SendMessage(msg::Noboosting);
  EXPECT_FLOAT_EQ(player->boostInput, 1.0f);
  for (GameObject* flame : player->boostFlames) EXPECT_FALSE(flame->activeSelf());
  EXPECT_EQ(Log::Count("NoBoosting", mark), 1u);
  EXPECT_FALSE(rig->boost);
  EXPECT_TRUE(rig->boostBack);
}

TEST_F(RaceCarControllerTest, ACarWithoutFlamesStillBoosts) {
  Rig();
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  // A null entry in the list has to be skipped, not dereferenced.
  player->boostFlames = {nullptr};
  player->boosting();
  EXPECT_FLOAT_EQ(player->boostInput, 1.7f);
}

TEST_F(RaceCarControllerTest, WithNoMainCameraTheNitroStillSwitches) {
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  std::size_t mark = Log::NextLineNumber();
  player->boosting();
  EXPECT_FLOAT_EQ(player->boostInput, 1.7f);
  EXPECT_EQ(Log::Count("there is no main camera", mark), 1u);
}

TEST_F(RaceCarControllerTest, BoostingBurnsTheReserveOnlyWithTheThrottleDown) {
  Rig();
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  // No refill, so a change in the reserve can only come from burning.
  player->nitroRefill = 0.0f;
  player->boosting();
  player->gasInput = 0.5f;
  engine.RunFor(0.5);
  // Boost is on, but half throttle is under the 0.8 that burning needs, so the reserve stays full.
  EXPECT_FLOAT_EQ(player->NoS, 100.0f);
  player->gasInput = 0.8f;
  engine.RunFor(0.5);
  EXPECT_LT(player->NoS, 100.0f);
  float left = player->NoS;
  player->Noboosting();
  engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(player->NoS, left);
}

// The game's rule, on the package's boost: above 1.5, with the throttle at 0.8 or more and more
// than 5 in the reserve.
struct NitroCase {
  float boost;
  float gas;
  float reserve;
  bool burns;
};

TEST_F(RaceCarControllerTest, NitroBurnsOnlyAboveOnePointFiveWithThrottleAndReserve) {
  // Boost and reserve must be above their limits, so 1.5 and 5.0 do not burn; the throttle may be
  // at its limit, so 0.8 does.
  const NitroCase cases[] = {
      {1.0f, 1.0f, 100.0f, false}, {1.5f, 1.0f, 100.0f, false}, {1.51f, 1.0f, 100.0f, true},
      {1.7f, 1.0f, 100.0f, true},  {1.7f, 0.8f, 100.0f, true},  {1.7f, 0.79f, 100.0f, false},
      {1.7f, 1.0f, 5.0f, false},   {1.7f, 1.0f, 5.5f, true},
  };
  RaceCarController* car = Car("Viper", 140.0f, false);
  engine.RunFor(0.5);  // settle on the springs
  car->nitroRefill = 0.0f;
  for (const NitroCase& c : cases) {
    car->boostInput = c.boost;
    car->gasInput = c.gas;
    car->NoS = c.reserve;
    // Kept short: at ten a second this costs about 0.2, so the case starting at 5.5 stays above 5
    // and still burns when checked.
    engine.RunFor(0.02);
    EXPECT_EQ(car->nitroBurning(), c.burns) << c.boost << " " << c.gas << " " << c.reserve;
    if (c.burns) {
      EXPECT_LT(car->NoS, c.reserve) << c.boost << " " << c.gas << " " << c.reserve;
    } else {
      EXPECT_EQ(car->NoS, c.reserve) << c.boost << " " << c.gas << " " << c.reserve;
    }
  }
}

// Ten a second out while burning, four a second back while not, never past 0 or 100; a car
// without control neither burns nor stops refilling.
TEST_F(RaceCarControllerTest, TheReserveDrainsTenASecondAndRefillsFourUpToFull) {
  struct Case {
    const char* name;
    float boost;
    bool control;
    float from, after;  // the reserve before and after one second
  };
  // 50 - 10 is 40 and 50 + 4 is 54; 98 + 4 would pass 100 and is capped. From 12 the burn reaches
  // 5 after 0.7 s, where it stops and the refill takes over, so the reserve hovers there within
  // the tolerance.
  const Case cases[] = {
      {"burning", 1.7f, true, 50.0f, 40.0f},
      {"not burning", 1.0f, true, 50.0f, 54.0f},
      {"refilled to the cap", 1.0f, true, 98.0f, 100.0f},
      {"without control", 1.7f, false, 50.0f, 54.0f},
      {"burnt down to the floor of 5", 1.7f, true, 12.0f, 5.0f},
  };
  engine.AddRoot(testcar::Ground(5000.0f));
  RaceCarController* car = Car("Viper", 140.0f, false);
  engine.RunFor(0.5);
  // The same car runs through all cases, so the inputs a case depends on are set again for each
  // one.
  for (const Case& c : cases) {
    car->boostInput = c.boost;
    car->canControl = c.control;
    car->gasInput = 1.0f;
    car->NoS = c.from;
    engine.RunFor(1.0);
    EXPECT_NEAR(car->NoS, c.after, 0.25f) << c.name;
  }
}

// The package's boost with the game's tuning: the same pull the game always had.
TEST_F(RaceCarControllerTest, BurningNitroPullsHarderAndPastTheTopSpeed) {
  engine.AddRoot(testcar::Ground(5000.0f));
  // Both are computer cars, so 120 comes from here and not from a saved speed, and they start 40
  // units apart so that neither disturbs the other.
  RaceCarController* plain = Car("Viper", 120.0f, true, "Untagged", -20.0f);
  RaceCarController* boosted = Car("Cobra", 120.0f, true, "Untagged", 20.0f);
  engine.RunFor(0.5);
  plain->gasInput = boosted->gasInput = 1.0f;
  boosted->boostInput = 1.7f;
  // At ten a second a full reserve would be down to 5 after 9.5 s, long before the 27 s of driving
  // end.
  boosted->nitroDrain = 0.0f;
  engine.RunFor(2.0);
  EXPECT_GT(boosted->speed(), plain->speed() + 3.0f);
  engine.RunFor(25.0);
  EXPECT_LE(plain->speed(), 120.5f);
  EXPECT_GT(boosted->speed(), 125.0f);
  // 120 * 1.15 is 138, the raised ceiling; the plain car has to stay at its 120.
  EXPECT_LE(boosted->speed(), 120.0f * (1.0f + boosted->boostSpeedBonus) + 0.5f);
  EXPECT_FLOAT_EQ(boosted->boostForce, 5200.0f);
  EXPECT_FLOAT_EQ(boosted->boostSpeedBonus, 0.15f);
}

// ---------------------------------------------------------------- drift points

// Stands in for the drift pop-up on a wheel.
class DriftPopUp : public Component {
 public:
  std::vector<int> scores;
  void AddDriftScore(int score) { scores.push_back(score); }
  static void Reflect(TypeBuilder<DriftPopUp>& t) {
    t.Message(msg::AddDriftScore, &DriftPopUp::AddDriftScore);
  }
};

class DriftTest : public RaceCarControllerTest {
 protected:
  static void SetUpTestSuite() {
    // This version hides the base one and gtest calls only this, so the shared registration has to
    // be called explicitly.
    RaceCarControllerTest::SetUpTestSuite();
    TypeRegistry::Add<DriftPopUp>("DriftPopUp");
  }
  // A car settled on its springs, each wheel with a drift counter.
  RaceCarController* CountingCar(const std::string& carName, bool isAI, const std::string& tag) {
    RaceCarController* car = Car(carName, 140.0f, isAI, tag);
    // Settled before the counters are attached, so that skids from the car dropping onto its
    // springs would not score.
    engine.RunFor(0.5);
    for (VehicleWheel* w : car->wheels()) {
      w->gameObject()->AddComponent<DriftCounter>()->isPlayer = !isAI;
      w->gameObject()->AddComponent<DriftPopUp>();
    }
    return car;
  }
  // Up to 80 km/h, then a handbrake turn.
  void HandbrakeTurn(RaceCarController* car, int steps) {
    // The loop below ends only if the car can reach 80, so its top speed must lie above that;
    // CountingCar gives it 140.
    car->gasInput = 1.0f;
    while (car->speed() < 80.0f) engine.RunFor(0.02);
    car->gasInput = 0.0f;
    car->handbrakeInput = 1.0f;
    car->steerInput = 1.0f;
    for (int i = 0; i < steps; ++i) engine.RunFor(0.02);
  }
};

TEST_F(DriftTest, AHandbrakeTurnCountsDriftForThePlayer) {
  RaceCarController* car = CountingCar("Viper", false, "Player");
  HandbrakeTurn(car, 40);  // fewer steps than a wheel keeps marks for
  bool rearCounted = false;
  for (const VehicleWheel* w : car->wheels()) {
    const auto& counted = w->GetComponent<DriftPopUp>()->scores;
    const DriftCounter* counter = w->GetComponent<DriftCounter>();
    // One message per skidding step, each carrying the running total.
    ASSERT_EQ(counted.size(), static_cast<std::size_t>(counter->CurrentDriftScore));
    // A point for every skid mark the wheel laid, each on a step of its own.
    ASSERT_LT(w->skidMarks().size(), VehicleWheel::kSkidMarkLimit);
    // Holds only below kSkidMarkLimit: past it the wheel would no longer keep every mark, and the
    // score would run ahead of the count.
    EXPECT_EQ(static_cast<std::size_t>(counter->CurrentDriftScore), w->skidMarks().size());
    // The messages carry totals, so three skidding steps arrive as 1, 2, 3.
    for (std::size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i], int(i) + 1);
    // Wheels that do not steer are the rear ones, where a handbrake turn is expected to skid; one
    // of them scoring is enough.
    if (!w->steer && counter->CurrentDriftScore > 0) rearCounted = true;
  }
  EXPECT_TRUE(rearCounted);
}

TEST_F(DriftTest, ComputerCarsWheelsCountNoDrift) {
  RaceCarController* car = CountingCar("Cobra", true, "Enemy");
  std::size_t mark = Log::NextLineNumber();
  HandbrakeTurn(car, 50);
  std::size_t skidded = 0;
  for (const VehicleWheel* w : car->wheels()) {
    EXPECT_EQ(w->GetComponent<DriftCounter>()->CurrentDriftScore, 0);
    EXPECT_TRUE(w->GetComponent<DriftPopUp>()->scores.empty());
    skidded += w->skidMarks().size();
  }
  EXPECT_GT(skidded, 0u) << "the turn must skid for the test to mean anything";
  EXPECT_EQ(Log::Count("AddDriftScore", mark), 0u);
}

// ---------------------------------------------------------------- throttle and autopilot

TEST_F(RaceCarControllerTest, PermanentGasHoldsTheThrottleAfterTheInputIsRead) {
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  player->playerInput = true;
  // With a resting axis the input writes 0 to gasInput, so the later 1.0 shows that permanentGas
  // is applied after that write.
  engine.input().SetAxis("Vertical", 0.0f);
  engine.Frame();
  EXPECT_FLOAT_EQ(player->gasInput, 0.0f);
  player->permanentGas = true;
  engine.Frame();
  EXPECT_FLOAT_EQ(player->gasInput, 1.0f);
  engine.RunFor(2.0);
  EXPECT_GT(player->speed(), 20.0f);
}

TEST_F(RaceCarControllerTest, AutopilotPutsADriverInThePlayersCarOnly) {
  // Set before the cars are created; the driver is there after one frame and playerInput goes off,
  // so the two do not compete for the inputs.
  AIDriver::autopilot = true;
  RaceCarController* player = Car("Viper", 150.0f, false, "Player");
  RaceCarController* rival = Car("Cobra", 140.0f, true, "Enemy", 10.0f);
  engine.Frame();
  EXPECT_NE(player->GetComponent<AIDriver>(), nullptr);
  EXPECT_FALSE(player->playerInput);
  EXPECT_EQ(rival->GetComponent<AIDriver>(), nullptr);
}

// ---------------------------------------------------------------- as a scene names it

TEST_F(RaceCarControllerTest, ASceneFileSetsUpTheHooksByName) {
  SceneLoader loader{{CW_TEST_FIXTURES "/physics"}};
  std::string error;
  // canControl is false and the flame is referenced by path, so a field that was not read or a
  // reference left unresolved would show in the checks below.
  auto scene = loader.BuildFromText("Race", R"({"objects": [
    {"name": "Rival", "tag": "Enemy", "components": [
      {"type": "Rigidbody", "mass": 1200},
      {"type": "RaceCarController", "CarName": "Cobra", "isAI": true, "maxspeed": 140,
       "permanentGas": true, "boostFlames": [{"ref": "Rival/Flame"}], "canControl": false}],
     "children": [{"name": "Flame", "active": false},
                  {"name": "W", "components": [{"type": "VehicleWheel"}]}]},
    {"name": "CameraRig", "components": [{"type": "CarCamera", "TPSDistance": 6.12}]}
  ]})",
                                    "Race.json", &error);
  ASSERT_TRUE(scene) << error;
  engine.SwitchTo(std::move(scene));
  // Found through the base type, so code that knows only VehicleController still gets the game's
  // subclass.
  auto* rival = engine.Find("Rival")->GetComponent<VehicleController>();
  ASSERT_NE(rival, nullptr);
  auto* hooks = dynamic_cast<RaceCarController*>(rival);
  ASSERT_NE(hooks, nullptr);
  EXPECT_EQ(hooks->CarName, "Cobra");
  EXPECT_TRUE(hooks->permanentGas);
  EXPECT_FALSE(hooks->canControl);
  ASSERT_EQ(hooks->boostFlames.size(), 1u);
  // The reference resolves to the child although the child is inactive.
  EXPECT_EQ(hooks->boostFlames[0]->name(), "Flame");
  EXPECT_NE(engine.Find("CameraRig")->GetComponent<CarCamera>(), nullptr);
}

}  // namespace
}  // namespace cw
