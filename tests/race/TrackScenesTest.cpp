/*
 * Loads the four track scenes from the built-in assets and checks what they hold, how their
 * objects refer to each other and how a race begins. The fixture gives a test its own loader and
 * engine; a test first sets the preferences and static car indices it depends on, then loads a
 * scene and looks objects up by path or tag. Pointers are compared for identity, so a reference to
 * a similar but different object fails. The last test plays the start on Track1 up to the moment
 * the cars and the clock are released.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameRegistry.h"
#include "flow/LoadLevel.h"
#include "packages/track/TrackBuilder.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/components/Animation.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "race/AiCarReset.h"
#include "race/CarActivator.h"
#include "race/CarCamera.h"
#include "race/CarReset.h"
#include "race/CarResetAndWrongWay.h"
#include "race/InstructionCancel.h"
#include "race/NosButton.h"
#include "race/PauseButton.h"
#include "race/RaceCarController.h"
#include "race/RaceRegistry.h"
#include "race/RaceTimer.h"
#include "race/Starter1.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "support/GameTest.h"

namespace cw {
namespace {

// Error lines logged from line `since` on.
std::size_t ErrorsSince(std::size_t since) {
  // The comparison adds 1 for an error line and 0 for a line of another level.
  std::size_t errors = 0;
  for (const LogLine& line : Log::Since(since)) errors += line.level == LogLevel::Error;
  return errors;
}

class TrackScenesTest : public test_support::GameTest {
 protected:
  // The base set-up runs first. The scene source has to be in place before a test calls
  // LoadSceneNow, and physics is installed before a scene is there to use it.
  void SetUp() override {
    GameTest::SetUp();
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
  }
  void TearDown() override {
    // PlayerIndex is static and outlives the engine, so a test that picks another car would
    // otherwise pass its choice on to the next test.
    CarActivator::PlayerIndex = 0;
    GameTest::TearDown();
  }

  // Runs frames until the condition holds or `seconds` of game clock have gone by.
  template <class F>
  bool RunUntil(F condition, double seconds) {
    // The limit is counted on the game clock, so it runs out only while that clock advances. The
    // condition is tested before the first frame: if it already holds, no frame is run.
    double until = engine.time() + seconds;
    while (!condition()) {
      if (engine.time() > until) return false;
      engine.Frame();
    }
    return true;
  }

  // Null stands for both a missing object and an object without the controller, so one null check
  // by the caller covers the two.
  RaceCarController* Car(const char* tag) {
    GameObject* car = engine.FindWithTag(tag);
    return car ? car->GetComponent<RaceCarController>() : nullptr;
  }

  // The engine keeps a pointer to the loader. Members are destroyed in reverse order, so declaring
  // the loader first keeps it alive until the engine is gone.
  SceneLoader loader{{CW_BUILTIN_ASSETS}};
  Engine engine;
};

// ---- what every track scene holds

class EveryTrackScene : public TrackScenesTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryTrackScene, HasBothCarsACameraAndTheRaceHud) {
  // Marks the control instructions as already seen. On a fresh store they come up before the
  // countdown and stop the game clock, which RunUntil relies on below.
  Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
  // The mark is taken before the load, so errors logged while the scene is being built count as
  // well as those of the first frame.
  std::size_t since = Log::NextLineNumber();
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(GetParam(), &error)) << error;
  engine.Frame();
  EXPECT_EQ(ErrorsSince(since), 0u);
  // Each side has eight models in its holder, yet exactly one object may answer to the tag, since
  // lookups by tag expect a single car.
  EXPECT_EQ(engine.FindAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.FindAllWithTag("Enemy").size(), 1u);
  ASSERT_NE(Car("Player"), nullptr);
  ASSERT_NE(Car("Enemy"), nullptr);
  EXPECT_FALSE(Car("Player")->isAI);
  EXPECT_TRUE(Car("Enemy")->isAI);
  GameObject* camera = engine.FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetComponent<CarCamera>(), nullptr);

  // The HUD comes up with the countdown's figure 1, after the intro flight.
  GameObject* topBar = engine.FindPath("Canvas/TopBar");
  GameObject* controls = engine.FindPath("Canvas/Controls");
  EXPECT_FALSE(topBar->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  // Both parts must be up in the same frame. Fifteen game seconds is only the ceiling; the wait
  // ends as soon as the condition holds.
  ASSERT_TRUE(RunUntil([&] { return topBar->activeSelf() && controls->activeSelf(); }, 15.0));
  // One more frame lets the freshly shown HUD run before the errors are counted again, this time
  // over the intro and countdown too.
  engine.Frame();
  EXPECT_EQ(ErrorsSince(since), 0u);

  EXPECT_EQ(engine.FindPath("Canvas/TopBar/Lap")->GetComponent<Label>()->text, "1/2");
  EXPECT_EQ(engine.FindPath("Canvas/TopBar/Position")->GetComponent<Label>()->text, "1");
  EXPECT_NE(engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>(), nullptr);
  auto* nitro = engine.FindPath("Canvas/Controls/Nitro/Button")->GetComponent<NosButton>();
  ASSERT_NE(nitro, nullptr);
  // The button must refer to this scene's own bar and to the car that carries the player tag, not
  // merely to some sprite and some car.
  EXPECT_EQ(nitro->fillBar, engine.FindPath("Canvas/Controls/Nitro/Bar")->GetComponent<Sprite>());
  EXPECT_EQ(nitro->PlayerCar, engine.FindWithTag("Player"));

  // The way back to the menu, through the pause menu and the loading screen.
  GameObject* exit = engine.FindPath("Canvas/Pause/Exit");
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(exit->GetComponent<PauseButton>(), nullptr);
  EXPECT_TRUE(exit->GetComponent<PauseButton>()->isExit);
  // The order follows the player's path: pause first, then exit. The time scale is checked last
  // because a pause left in force would carry over into the loading screen.
  EXPECT_TRUE(engine.FindPath("Canvas/TopBar/Pause")->GetComponent<Button>()->Click());
  EXPECT_TRUE(exit->GetComponent<Button>()->Click());
  EXPECT_EQ(LoadLevel::LevelName, "NewMenu");
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryTrackScene,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

TEST_P(EveryTrackScene, StartsWithAnIntroFlightOverTheGridAndCarriesTheRecovery) {
  Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  engine.Frame();

  GameObject* intro = engine.FindPath("IntroRig/IntroCamera");
  ASSERT_NE(intro, nullptr);
  auto* starter = intro->GetComponent<Starter1>();
  ASSERT_NE(starter, nullptr);
  const AnimationClip* flight = intro->GetComponent<Animation>()->GetClip("CamAnim");
  ASSERT_NE(flight, nullptr);
  // The single frame run above is enough for the flight to be under way.
  EXPECT_TRUE(intro->GetComponent<Animation>()->IsPlaying("CamAnim"));
  EXPECT_GE(flight->length, 3.0f);
  // The rival's first stuck check must find it already racing.
  EXPECT_LT(flight->length + starter->countMax + 1, AiCarReset::kFirstCheck);
  EXPECT_EQ(starter->myCam, intro->GetComponent<Camera>());
  EXPECT_TRUE(starter->myCam->enabled());
  EXPECT_EQ(Camera::main(), starter->myCam);

  // The flight circles the grid: the rig stands between the two slots, facing the race.
  Vector3 player = engine.FindPath("Track/Grid/Player")->transform().position();
  Vector3 rival = engine.FindPath("Track/Grid/Rival")->transform().position();
  const Transform& rig = engine.FindPath("IntroRig")->transform();
  // The midpoint of the two slots is the expected place. With slots at x = -2 and x = 2, for
  // example, the rig has to be within 0.05 of x = 0.
  EXPECT_LT(glm::distance(rig.position(), (player + rival) * 0.5f), 0.05f);
  // For unit vectors a dot product above 0.999 means the two directions differ by less than about
  // 2.6 degrees.
  EXPECT_GT(glm::dot(rig.forward(), engine.FindPath("Track/Grid/Player")->transform().forward()),
            0.999f);

  // The chase camera waits for the end of the flight.
  GameObject* chase = engine.FindPath("Main Camera");
  // The chase camera's object is already in the scene during the flight; its view and its follow
  // script are what is switched off.
  EXPECT_EQ(starter->FollowCamera, chase);
  EXPECT_FALSE(chase->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(chase->GetComponent<CarCamera>()->enabled());
  EXPECT_EQ(starter->UITimer, engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>());
  // The vectors are compared element by element, so the order matters too: top bar first, controls
  // second.
  EXPECT_EQ(starter->UIContents, (std::vector<GameObject*>{engine.FindPath("Canvas/TopBar"),
                                                           engine.FindPath("Canvas/Controls")}));
  // The index is the count still left, so the labels are stored in the reverse of the order they
  // are shown: 3, 2, 1 and then index 0, GO!.
  const char* figures[] = {"GO!", "1", "2", "3"};
  // There is one label more than countMax because GO! takes index 0. The assertion stops the test
  // before the loop could index past the end.
  ASSERT_EQ(starter->LabelsObjs.size(), static_cast<std::size_t>(starter->countMax + 1));
  for (int k = 0; k <= starter->countMax; ++k) {
    EXPECT_FALSE(starter->LabelsObjs[k]->activeSelf());
    EXPECT_EQ(starter->LabelsObjs[k]->GetComponent<Label>()->text, figures[k]);
  }
  ASSERT_EQ(starter->InstructionMenu, engine.FindPath("Canvas/Instructions"));
  EXPECT_FALSE(starter->InstructionMenu->activeSelf());
  auto* close = engine.FindPath("Canvas/Instructions/Close")->GetComponent<InstructionCancel>();
  ASSERT_NE(close, nullptr);
  // The close button has to hold the very camera and menu the starter uses, or closing would act
  // on other objects than the ones that were shown.
  EXPECT_EQ(close->AnimCam, intro);
  EXPECT_EQ(close->InstructionManu, starter->InstructionMenu);

  // Dune Sweep holds the cars behind a barrier across the road, between grid and line.
  EXPECT_EQ(starter->hasCollider, std::string(GetParam()) == "Dunes");
  if (starter->hasCollider) {
    ASSERT_EQ(starter->StarterCollider, engine.FindPath("StartBarrier"));
    EXPECT_TRUE(starter->StarterCollider->activeSelf());
    Vector3 line = engine.FindPath("Track/WayPoint Container/Waypoint 0")->transform().position();
    Vector3 barrier = starter->StarterCollider->transform().position();
    Vector3 ahead = rig.forward();
    // Projecting onto the rig's forward measures distance along the race direction only, so a
    // sideways offset does not count. With the rig at 0, a barrier at 4 and a line at 8 give 4 and
    // 4, both above 2.5.
    EXPECT_GT(glm::dot(barrier - rig.position(), ahead), 2.5f);
    EXPECT_GT(glm::dot(line - barrier, ahead), 2.5f);
  }

  // Recovery: the warning, the reset button, and both cars on the waypoint ring.
  GameObject* warning = engine.FindPath("Canvas/WrongWay");
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(warning->GetComponent<Label>()->text, "WRONG WAY");
  auto* playerRecovery = engine.FindWithTag("Player")->GetComponent<CarResetAndWrongWay>();
  ASSERT_NE(playerRecovery, nullptr);
  EXPECT_EQ(playerRecovery->WrongWayHUD, warning);
  ASSERT_GE(playerRecovery->waypoints.size(), 8u);
  auto* rivalRecovery = engine.FindWithTag("Enemy")->GetComponent<AiCarReset>();
  ASSERT_NE(rivalRecovery, nullptr);
  // Both cars must go by the same waypoints in the same order, so that progress and reset points
  // mean the same for either.
  EXPECT_EQ(rivalRecovery->waypoints, playerRecovery->waypoints);
  GameObject* reset = engine.FindPath("Canvas/Controls/Reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_NE(reset->GetComponent<CarReset>(), nullptr);
  EXPECT_EQ(reset->GetComponent<Label>()->text, "Reset");
}

// The wrong-way test and the resets take the racing direction from the waypoints' forward.
TEST_P(EveryTrackScene, WaypointsFaceTheRacingDirection) {
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  engine.Frame();
  const auto& ring = engine.FindWithTag("Player")->GetComponent<CarResetAndWrongWay>()->waypoints;
  ASSERT_GE(ring.size(), 8u);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector3 here = ring[i]->transform().position();
    // The remainder closes the ring: with 8 waypoints, i = 7 gives (7 + 1) % 8 = 0, so the last
    // one is checked against the first.
    Vector3 next = ring[(i + 1) % ring.size()]->transform().position();
    Vector3 along = glm::normalize(next - here);
    // A dot product above 0.9 allows about 25 degrees between a waypoint's forward and the
    // straight line to the next, which leaves room for bends. Two waypoints on one spot would
    // normalize to NaN and fail the comparison.
    EXPECT_GT(glm::dot(ring[i]->transform().forward(), along), 0.9f) << ring[i]->name();
  }
}

// A car kept in by the barriers passes within reach of every waypoint however wide it drives,
// and reaching one never sends its reset target further than one waypoint ahead.
TEST_P(EveryTrackScene, TheRecoveryReachCoversTheRoadAndStaysUnderTheWaypointSpacing) {
  ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
  engine.Frame();
  auto* builder = engine.FindObjectOfType<TrackBuilder>();
  ASSERT_NE(builder, nullptr);
  constexpr float kHalfCar = 0.9f;
  // The farthest the car's middle can get from the middle of the road. A width of 12 and a barrier
  // distance of 2, for example, give 6 + 2 - 0.9 = 7.1.
  const float widest = builder->data().width / 2 + builder->data().barrierDistance - kHalfCar;
  auto* player = engine.FindWithTag("Player")->GetComponent<CarResetAndWrongWay>();
  auto* rival = engine.FindWithTag("Enemy")->GetComponent<AiCarReset>();
  ASSERT_GE(player->waypoints.size(), 8u);
  // The spacing is taken from the first two waypoints and stands for the whole ring.
  float spacing = glm::distance(player->waypoints[0]->transform().position(),
                                player->waypoints[1]->transform().position());
  for (float reach : {player->dist, rival->dist}) {
    EXPECT_GT(reach, widest) << GetParam();
    EXPECT_LT(reach, spacing) << GetParam();
  }
}

// ---- the car models

TEST_P(EveryTrackScene, DrivesTheCarsTheMenusChose) {
  // The order has to match the order of the children in both holders, because the car indices are
  // positions in this list.
  const char* names[] = {"SpeedBolt", "Copperhead", "Tidewater",  "Ridgeback",
                         "Emberline", "Nightjar",   "Quillstorm", "Halcyon"};
  GameManager::GameType = GameManager::kMission;
  for (int index = 0; index < 8; ++index) {
    CarActivator::PlayerIndex = index;
    // The rival's index mirrors the player's: 0 meets 7, 3 meets 4. As 7 is odd the two never
    // coincide, so a mix-up of the sides would show.
    CarActivator::EnemyIndex = 7 - index;
    // No frame is run after the load, so the chosen models must already be active and tagged when
    // LoadSceneNow returns.
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    for (const char* side : {"PlayerCars", "RivalCars"}) {
      GameObject* holder = engine.FindPath(side);
      int chosen = side == std::string("PlayerCars") ? index : 7 - index;
      ASSERT_EQ(holder->childCount(), 8u);
      for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(holder->child(k)->name(), names[k]);
        EXPECT_EQ(holder->child(k)->activeSelf(), k == chosen) << side << " " << names[k];
      }
    }
    EXPECT_EQ(engine.FindWithTag("Player"), engine.FindPath("PlayerCars")->child(index));
    EXPECT_EQ(engine.FindWithTag("Enemy"), engine.FindPath("RivalCars")->child(7 - index));
  }
  // TearDown puts back PlayerIndex alone, so the rival's static index is restored here.
  CarActivator::EnemyIndex = 0;
}

// ---- the race start on a real track

TEST_F(TrackScenesTest, TheStartHoldsTheCarsThroughIntroAndCountdownThenStartsTheClock) {
  GameManager::GameType = GameManager::kMission;
  Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
  ASSERT_TRUE(engine.LoadSceneNow("Track1"));
  RaceCarController* player = Car("Player");
  RaceCarController* rival = Car("Enemy");
  auto* timer = engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>();
  GameObject* intro = engine.FindPath("IntroRig/IntroCamera");
  // The cars are released after the flight, one second for each figure and one more. A flight of 3
  // s with countMax 3 would give 3 + 3 + 1 = 7 s. The values are read now because the intro camera
  // leaves the scene at the start.
  double go = intro->GetComponent<Animation>()->GetClip("CamAnim")->length +
              intro->GetComponent<Starter1>()->countMax + 1;
  player->maxspeed = 171.0f;  // raised by upgrades after the car was created
  // Stops 0.1 s before the start; the 0.2 s run further down then ends 0.1 s after it, so the
  // release is pinned between the two.
  engine.RunFor(go - 0.1);
  EXPECT_FALSE(player->canControl);
  EXPECT_FALSE(rival->canControl);
  EXPECT_FALSE(timer->start);
  EXPECT_NE(engine.FindPath("IntroRig/IntroCamera"), nullptr);
  engine.RunFor(0.2);
  EXPECT_TRUE(player->canControl);
  EXPECT_TRUE(rival->canControl);
  // 176 is the player's 171 plus 5. As 171 was set only after the load, the rival must take its
  // speed from the player's value at the start, not at creation.
  EXPECT_EQ(rival->maxspeed, 176.0f);
  EXPECT_TRUE(timer->start);
  // FindPath also finds hidden objects, as it does the inactive top bar, so null means the camera
  // is gone and not just switched off. The pointer taken earlier must not be used from here on.
  EXPECT_EQ(engine.FindPath("IntroRig/IntroCamera"), nullptr);
  EXPECT_EQ(Camera::main(), engine.FindPath("Main Camera")->GetComponent<Camera>());
  // GO! is up while the race runs its first second, and then goes.
  EXPECT_TRUE(engine.FindPath("Canvas/Countdown/Go")->activeSelf());
  // This ends about 1.1 s after the start, just past the second that GO! stays up.
  engine.RunFor(1.0);
  EXPECT_FALSE(engine.FindPath("Canvas/Countdown/Go")->activeSelf());
}

}  // namespace
}  // namespace cw
