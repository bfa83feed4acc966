/*
 * Tests the lap ghost at two depths: the text form and interpolation of samples on laps written by
 * hand, then whole races with the autopilot driving. Race builds a new engine and scene on each
 * call, so the kept lap passes from one trial to the next through the fixture's in-memory settings
 * store. It watches the ghost's model frame by frame and returns counts and distances in a
 * GhostRun, which the tests then judge. The comparisons between two trials need both to be driven
 * alike, hence the fixed random seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "packages/racepos/CarLaps.h"
#include "packages/vehicle/AIDriver.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "race/GhostLap.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"

namespace cw {
namespace {

using Sample = GhostLap::Sample;

TEST(GhostLapSamples, WrittenSamplesReadBackExactly) {
  std::vector<Sample> lap = {
      {0.0f, {1.25f, 0.3f, -7.1f}, glm::normalize(Quaternion(0.9f, 0.1f, 0.3f, 0.01f))},
      {0.1000001f, {1.9f, 0.31f, -6.0f}, glm::normalize(Quaternion(0.8f, 0.1f, 0.4f, 0.02f))},
      {33.7f, {-120.123456f, 2.0f, 1e-7f}, Quaternion(1, 0, 0, 0)}};
  auto read = GhostLap::Decode(GhostLap::Encode(lap));
  // A refused text gives an empty result, so this has to stop the test before read is
  // dereferenced.
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), lap.size());
  for (std::size_t i = 0; i < lap.size(); ++i) {
    // Times and positions are compared with no tolerance, so the text must carry enough digits for
    // values such as 0.1000001f and 1e-7f to come back as the same float.
    EXPECT_EQ((*read)[i].time, lap[i].time);
    EXPECT_EQ((*read)[i].position, lap[i].position);
    // For unit quaternions a dot product of 1 means the same rotation. The sign counts here: the
    // negated quaternion is the same rotation but would give -1 and fail.
    EXPECT_NEAR(glm::dot((*read)[i].rotation, lap[i].rotation), 1.0f, 1e-6f);
  }
}

TEST(GhostLapSamples, StoredTextThatIsNoLapIsRefused) {
  // A sample line holds eight numbers: time, three for position, four for rotation. Seven or nine
  // are refused, and one bad line spoils the text even when the line before it is good.
  const char* bad[] = {
      "",
      "0 1 2 3 0 0 0 1\nnot a sample\n",
      "0 1 2 3 0 0 0\n",
      "0 1 2 3 0 0 0 1 9\n",
      "1 1 2 3 0 0 0 1\n0.5 1 2 3 0 0 0 1\n",  // back in time
      "0 nan 2 3 0 0 0 1\n",
      "0 1 2 3 0 0 0 0\n",  // no rotation
  };
  for (const char* text : bad) EXPECT_FALSE(GhostLap::Decode(text)) << text;
}

TEST(GhostLapSamples, BetweenTwoSamplesTheGhostIsOnTheLineBetweenThem) {
  std::vector<Sample> lap = {{0.0f, {0, 0, 0}, Quaternion(1, 0, 0, 0)},
                             {1.0f, {10, 0, 0}, Quaternion(1, 0, 0, 0)},
                             {2.0f, {10, 0, 20}, Quaternion(1, 0, 0, 0)}};
  // Times outside the lap hold the nearest end: -1 gives the first sample and 9 the last. Inside,
  // 0.25 is a quarter of the way from x 0 to x 10, so 2.5, and 1.5 is halfway along the second
  // leg, so z 10.
  EXPECT_EQ(GhostLap::At(lap, -1.0f).position, Vector3(0, 0, 0));
  EXPECT_EQ(GhostLap::At(lap, 0.25f).position, Vector3(2.5f, 0, 0));
  EXPECT_EQ(GhostLap::At(lap, 1.5f).position, Vector3(10, 0, 10));
  EXPECT_EQ(GhostLap::At(lap, 9.0f).position, Vector3(10, 0, 20));
}

// What one time trial on a track showed of the ghost.
struct GhostRun {
  // Stays false when the car has not finished within Race's 300 seconds of engine time.
  bool finished = false;
  int framesWithGhost = 0;
  // The index is currentLap clamped to 0..2, so a lap number above 2 would be counted with lap 2.
  int lapFramesWithGhost[3] = {0, 0, 0};  // by lap
  float farthest[3] = {0, 0, 0};          // from the player's car, metres, by lap
  // In milliseconds; 0 also means that no kept time has been read yet.
  int bestAfterLapOne = 0;                // the kept lap time once lap 1 was done
  int lapTime = 0;
  bool ghostGoneAtTheEnd = false;
};

// Time trials on one installation, the autopilot at the wheel: the first keeps its best lap,
// the second races against it.
class GhostLapRace : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterGameComponents();
  }
  void SetUp() override {
    // The reset comes before the game type and the autopilot are set, so whatever it clears cannot
    // undo them.
    GameManager::ResetForNewLaunch();
    GameManager::GameType = GameManager::kTimeTrial;
    AIDriver::autopilot = true;
    store_ = SettingsStore::InMemory();
    store_->SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
  }
  void TearDown() override {
    AIDriver::autopilot = false;
    // Prefs was given a raw pointer to the store, which dies with the fixture, so it is detached
    // here.
    Prefs::Use(nullptr);
  }

  // `sampleEvery` 0 keeps every frame, so the ghost stands exactly where the car stood.
  GhostRun Race(const std::string& scene, float sampleEvery = 0.1f) {
    GhostRun run;
    // The same seed for each trial lets the second repeat the first, which the distance checks
    // between ghost and car depend on.
    Random::InitState(4);
    // Done here and not in SetUp because a test may replace store_ between races, which leaves the
    // earlier pointer dangling.
    Prefs::Use(store_.get());
    // Declared before the engine, which keeps its address, so that it is destroyed after it.
    SceneLoader loader({CW_BUILTIN_ASSETS});
    Engine engine;
    engine.SetSceneSource(&loader);
    PhysicsWorld::Install(engine);
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(scene, &error)) << error;
    GameObject* player = engine.FindWithTag("Player");
    GameObject* model = engine.FindPath("Ghost/Model");
    if (!player || !model) {
      // ASSERT macros cannot be used in a function that returns a value, so the failure is
      // recorded and the run returned early, before the null pointers are used.
      ADD_FAILURE() << scene << " has no player's car or no ghost";
      return run;
    }
    EXPECT_TRUE(model->GetComponentsInChildren<Collider>(true).empty()) << "a ghost collides";
    for (MeshRenderer* part : model->GetComponentsInChildren<MeshRenderer>(true))
      EXPECT_NE(part->material().id.find("color=0.55,0.85,1,0."), std::string::npos)
          << "a ghost part that is not see-through";
    // Set before the loop's first frame, so that the whole trial is sampled at one rate.
    engine.FindPath("Ghost")->GetComponent<GhostLap>()->sampleEvery = sampleEvery;
    auto* laps = player->GetComponent<CarLaps>();
    // The time limit ends the loop for a car that gets stuck, instead of hanging the test.
    while (engine.time() < 300.0 && !laps->finished) {
      engine.Frame();
      int lap = std::clamp(laps->currentLap, 0, 2);
      // Read while lap 2 is still being driven, before its own time can replace that of lap 1. The
      // first value other than 0 is held.
      if (lap == 2 && run.bestAfterLapOne == 0)
        run.bestAfterLapOne = Prefs::GetInt(GhostLap::TimeKey(scene));
      if (!model->activeInHierarchy()) continue;
      ++run.framesWithGhost;
      ++run.lapFramesWithGhost[lap];
      Vector3 apart = model->transform().position() - player->transform().position();
      run.farthest[lap] = std::max(run.farthest[lap], glm::length(apart));
    }
    run.finished = laps->finished;
    // Two more frames let the components react to the finish before the ghost and the final best
    // time are read.
    engine.RunFrames(2);
    run.ghostGoneAtTheEnd = !model->activeInHierarchy();
    run.lapTime = Prefs::GetInt(GhostLap::TimeKey(scene));
    return run;
  }

  // Outlives each Race call, which is how a second trial finds the lap the first one kept.
  std::unique_ptr<SettingsStore> store_;
};

TEST_F(GhostLapRace, TheSecondTrialRacesTheGhostOfTheFirstTrialsBestLap) {
  GhostRun first = Race("Level");
  ASSERT_TRUE(first.finished);
  EXPECT_EQ(first.lapFramesWithGhost[1], 0) << "a ghost before any lap was kept";
  EXPECT_GT(first.lapFramesWithGhost[2], 600) << "no ghost of lap 1 on lap 2";
  EXPECT_GT(first.bestAfterLapOne, 5000);
  EXPECT_GT(first.lapTime, 5000);
  // The kept time may stay or fall after lap 2, but a slower lap must not raise it.
  EXPECT_LE(first.lapTime, first.bestAfterLapOne);
  auto kept = GhostLap::Decode(store_->GetString(GhostLap::SamplesKey("Level")));
  ASSERT_TRUE(kept);
  // Sample times are in seconds and the stored time in milliseconds: a last sample at 41.25
  // belongs to a stored 41250, give or take 1.
  EXPECT_NEAR(kept->back().time * 1000.0f, static_cast<float>(first.lapTime), 1.0f);

  // The autopilot drives each lap of the second trial as it drove the same lap of the first:
  // on the lap that was kept as the best the ghost keeps to the car all the way round.
  const int best = first.lapTime < first.bestAfterLapOne ? 2 : 1;
  GhostRun second = Race("Level");
  ASSERT_TRUE(second.finished);
  EXPECT_GT(second.lapFramesWithGhost[1], 600) << "no ghost from the start";
  EXPECT_GT(second.lapFramesWithGhost[best], 600);
  EXPECT_LT(second.farthest[best], 1.0f) << "lap " << best;
  EXPECT_TRUE(second.ghostGoneAtTheEnd);
  EXPECT_EQ(second.lapTime, first.lapTime);
}

TEST_F(GhostLapRace, AGhostKeptEveryFrameStandsExactlyWhereTheCarStood) {
  GhostRun first = Race("Level", 0.0f);
  ASSERT_TRUE(first.finished);
  // If lap 1 left 42000 and the final time is 41000, lap 2 was the best; if both are 42000, lap 2
  // did not beat it and lap 1 is the ghost.
  const int best = first.lapTime < first.bestAfterLapOne ? 2 : 1;
  GhostRun second = Race("Level", 0.0f);
  ASSERT_TRUE(second.finished);
  EXPECT_GT(second.lapFramesWithGhost[best], 600);
  // Far tighter than the 1.0f allowed at the default rate, where the ghost takes straight lines
  // between samples while the car may curve.
  EXPECT_LT(second.farthest[best], 0.01f) << "lap " << best;
}

// A stored best that cannot be raced against is no best: the first lap of the trial replaces
// it, as the log line says.
TEST_F(GhostLapRace, ADamagedStoredBestIsReplacedByTheNextLap) {
  // This decodes as a valid lap of 60 seconds, so it is the mismatch with the stored time, or the
  // lack of one, that must get it rejected.
  const std::string minute = GhostLap::Encode(
      {{0.0f, Vector3(0), math::Identity()}, {60.0f, Vector3(1), math::Identity()}});
  struct Case {
    const char* what;
    const char* samples;  // nullptr: none stored
    bool time;            // a time of 1 ms stored
  };
  const Case cases[] = {
      {"a time of 1 ms with a minute's lap", minute.c_str(), true},
      {"a time of 1 ms with unreadable samples", "one two three", true},
      {"a time of 1 ms and no samples", nullptr, true},
      {"samples without a time", minute.c_str(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new store, so the setting made in SetUp has to be repeated.
    store_ = SettingsStore::InMemory();
    store_->SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
    if (c.samples) store_->SetString(GhostLap::SamplesKey("Level"), c.samples);
    if (c.time) store_->SetInt(GhostLap::TimeKey("Level"), 1);
    std::size_t since = Log::NextLineNumber();
    GhostRun run = Race("Level");
    ASSERT_TRUE(run.finished);
    // Counted from the line number taken just before the race, so that the same message from an
    // earlier case is left out.
    EXPECT_EQ(Log::Count("the stored ghost lap of Level is unreadable; a new one is kept", since),
              1u);
    // Had the stored 1 ms been accepted as a best, no driven lap could have beaten it and it would
    // still be here.
    EXPECT_GT(run.bestAfterLapOne, 5000);
    auto kept = GhostLap::Decode(store_->GetString(GhostLap::SamplesKey("Level")));
    ASSERT_TRUE(kept);
    EXPECT_NEAR(kept->back().time * 1000.0f, static_cast<float>(run.lapTime), 1.0f);
  }
}

TEST_F(GhostLapRace, OutsideTimeTrialsThereIsNoGhost) {
  GameManager::GameType = GameManager::kMultiplayer;
  GhostRun run = Race("Level");
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.framesWithGhost, 0);
  EXPECT_FALSE(store_->HasKey(GhostLap::SamplesKey("Level")));
}

}  // namespace
}  // namespace cw
