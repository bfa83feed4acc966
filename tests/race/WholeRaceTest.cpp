#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehiclePackage.h"
#include "platform/base/Random.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "race/CarActivator.h"
#include "race/CollectNos.h"
#include "race/NosManager.h"
#include "race/RaceCarController.h"
#include "race/RaceRegistry.h"
#include "race/RaceTimer.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"

namespace cw {
namespace {

// Two laps of every track, both cars driven by the computer, headless and in-process over the
// built-in assets. Each is the first race of a fresh installation: the intro flight, the
// control instructions (closed with their button as soon as they are up) and the countdown
// come before the start.
constexpr double kGameTimeBound = 240.0;

struct RaceLog {
  std::vector<std::string> lapTexts;  // each text the lap display took, in order
  bool collectedOnLapOne = false;
  bool allBackOnLapTwo = false;
  int finalLapSounds = 0;
  bool playerFinished = false;
  bool rivalFinished = false;
  int rivalLap = 0;  // the lap the rival was on when the race was over for it
  bool won = false;  // the stored result
  double gameSeconds = 0.0;
  std::uint64_t finishFrame = 0;
  int playerPosition = -1;
  int instructionScreens = 0;  // frames that showed the control instructions
};

class WholeRaceTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterGameComponents();
  }
  void SetUp() override {
    GameManager::ResetForNewLaunch();
    GameManager::GameType = GameManager::kMission;
    CarActivator::PlayerIndex = 2;
    AIDriver::autopilot = true;
  }
  void TearDown() override {
    AIDriver::autopilot = false;
    CarActivator::PlayerIndex = 0;
  }

  static bool PickupOut(GameObject* pickup) {
    auto* collect = pickup->GetComponent<CollectNos>();
    return !collect->myEffect->activeSelf() || !pickup->GetComponent<BoxCollider>()->enabled();
  }

  // Runs one race from the loading of the scene until both cars have finished.
  static RaceLog Race(const std::string& scene) {
    RaceLog log;
    Random::InitState(7);  // as --seed does: the final-lap clip is a draw
    auto store = SettingsStore::InMemory();
    Prefs::Use(store.get());
    SceneLoader loader({CW_BUILTIN_ASSETS});
    Engine engine;
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
    GameObject* player = engine.FindWithTag("Player");
    GameObject* rival = engine.FindWithTag("Enemy");
    GameObject* lapObject = engine.FindPath("Canvas/TopBar/Lap");
    GameObject* sound = engine.FindPath("Lap Logic");
    GameObject* manager = engine.FindPath("NosManager");
    GameObject* instructions = engine.FindPath("Canvas/Instructions");
    GameObject* close = engine.FindPath("Canvas/Instructions/Close");
    if (!player || !rival || !lapObject || !sound || !manager || !instructions || !close) {
      ADD_FAILURE() << scene
                    << " lacks a car, the lap display, the lap logic, the nitro or the"
                       " instructions";
      Prefs::Use(nullptr);
      return log;
    }
    const Label* lap = lapObject->GetComponent<Label>();
    const std::vector<GameObject*>& pickups = manager->GetComponent<NosManager>()->nosChilds;
    int framesIntoLapTwo = -1;
    // The clock stands still behind the instructions; the frame guard keeps a screen that
    // does not close from holding the test for ever.
    const std::uint64_t frameGuard = static_cast<std::uint64_t>(kGameTimeBound * 60.0) + 600;
    while (engine.time() < kGameTimeBound && engine.frameCount() < frameGuard) {
      engine.Frame();
      if (instructions->activeSelf()) {
        ++log.instructionScreens;
        EXPECT_TRUE(close->GetComponent<Button>()->Click());
      }
      if (log.lapTexts.empty() || log.lapTexts.back() != lap->text)
        log.lapTexts.push_back(lap->text);
      if (lap->text == "1/2")
        for (GameObject* p : pickups) log.collectedOnLapOne |= PickupOut(p);
      // A few frames after the display turns, before the car can reach the first pickup.
      if (lap->text == "2/2" && ++framesIntoLapTwo == 3) {
        log.allBackOnLapTwo = !pickups.empty();
        for (GameObject* p : pickups) log.allBackOnLapTwo &= !PickupOut(p);
      }
      log.playerFinished = player->GetComponent<CarLaps>()->finished;
      log.rivalFinished = rival->GetComponent<CarLaps>()->finished;
      log.rivalLap = rival->GetComponent<CarLaps>()->currentLap;
      if (log.playerFinished && log.finishFrame == 0) log.finishFrame = engine.frameCount();
      if (log.playerFinished && log.rivalFinished) break;
      // A player who wins takes the rival's control away soon after the line.
      if (log.playerFinished && engine.frameCount() > log.finishFrame + 180) break;
    }
    log.gameSeconds = engine.time();
    log.playerPosition = player->GetComponent<CarPosition>()->position;
    std::uint64_t cursor = 0;
    for (const OneShot& shot : sound->GetComponent<AudioSource>()->OneShotsSince(&cursor))
      log.finalLapSounds += shot.clip.id == "audio/final-lap";
    EXPECT_FALSE(engine.FindPath("Canvas/TopBar/Clock")->GetComponent<RaceTimer>()->start);
    EXPECT_GT(Prefs::GetInt(ProgressKeys::MissionTime), 0);
    EXPECT_EQ(Prefs::GetString(ProgressKeys::InstructionShown), ProgressKeys::Done);
    log.won = Prefs::GetString(ProgressKeys::WinStatus) == ProgressKeys::Win;
    Prefs::Use(nullptr);
    return log;
  }
};

TEST_P(WholeRaceTest, BothCarsDriveTwoLapsAndTheRaceFollowsTheLapDisplay) {
  auto started = std::chrono::steady_clock::now();
  RaceLog log = Race(GetParam());
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[ race     ] %s: %.1f s of game time in %.1f s of wall time (%.2f wall per game)\n",
              GetParam(), log.gameSeconds, wall, wall / log.gameSeconds);
  RecordProperty("gameSeconds", std::to_string(log.gameSeconds));
  RecordProperty("wallSeconds", std::to_string(wall));

  EXPECT_EQ(log.lapTexts, (std::vector<std::string>{"1/2", "2/2", "Finished"}));
  EXPECT_EQ(log.instructionScreens, 1);
  EXPECT_EQ(log.finalLapSounds, 1);
  EXPECT_TRUE(log.collectedOnLapOne);
  EXPECT_TRUE(log.allBackOnLapTwo);
  EXPECT_TRUE(log.playerFinished);
  // The rival drove the race too: over the line, or on its last lap when the player won.
  EXPECT_TRUE(log.rivalFinished || (log.won && log.rivalLap == 2))
      << "rival on lap " << log.rivalLap << ", player won: " << log.won;
  EXPECT_LT(log.gameSeconds, kGameTimeBound);
}

INSTANTIATE_TEST_SUITE_P(Tracks, WholeRaceTest,
                         ::testing::Values("Track1", "NewLevel", "Dunes", "Level"));

TEST_F(WholeRaceTest, TheSameRaceRunsTheSameWayTwice) {
  RaceLog first = Race("Level");
  RaceLog second = Race("Level");
  EXPECT_NE(first.finishFrame, 0u);
  EXPECT_EQ(first.finishFrame, second.finishFrame);
  EXPECT_EQ(first.playerPosition, second.playerPosition);
}

}  // namespace
}  // namespace cw
