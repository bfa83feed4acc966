#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RacePositionPackage.h"
#include "packages/racepos/RaceTracker.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"

namespace cw {
namespace {

constexpr float kRadius = 50.0f;
constexpr int kRows = 8;

// A ring road of radius 50 driven with the angle growing; a row of one post every 45 degrees,
// row 1 at angle 0.
Vector3 OnRing(float degrees, float radius = kRadius) {
  float a = degrees * math::kDeg2Rad;
  return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

class RaceTrackerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterRacePositionPackage();
  }

  void SetUp() override {
    GameObject* trackerObject = engine.CreateObject("Positions");
    tracker = trackerObject->AddComponent<RaceTracker>();
    for (int row = 1; row <= kRows; ++row) {
      GameObject* post = engine.CreateObject("Post" + std::to_string(row), trackerObject);
      float degrees = (row - 1) * 45.0f;
      post->transform().localPosition = OnRing(degrees);
      float a = degrees * math::kDeg2Rad;
      post->transform().localRotation = math::LookRotation({-std::sin(a), 0.0f, std::cos(a)});
      auto* sensor = post->AddComponent<PositionSensor>();
      sensor->thisPosition = static_cast<float>(row);
      sensor->width = 12.0f;
      tracker->AddSensor(sensor);
    }
  }

  CarPosition* Car(const std::string& name, float degrees) {
    GameObject* car = engine.CreateObject(name);
    car->transform().localPosition = OnRing(degrees);
    car->AddComponent<CarLaps>();
    auto* position = car->AddComponent<CarPosition>();
    tracker->AddCar(position);
    return position;
  }

  // Moves every car by its own step (degrees per frame) for `frames` frames.
  void Drive(const std::vector<CarPosition*>& cars, const std::vector<float>& steps, int frames) {
    for (int f = 0; f < frames; ++f) {
      for (std::size_t i = 0; i < cars.size(); ++i) {
        Transform& t = cars[i]->gameObject()->transform();
        float now = std::atan2(t.localPosition.z, t.localPosition.x) * math::kRad2Deg;
        t.localPosition = OnRing(now + steps[i]);
      }
      engine.Frame();
    }
  }
  // One car round the ring by `degrees`, 3 degrees a frame.
  void DriveBy(CarPosition* car, float degrees) {
    Drive({car}, {3.0f}, static_cast<int>(std::lround(degrees / 3.0f)));
  }

  static CarLaps* LapsOf(CarPosition* car) { return car->GetComponent<CarLaps>(); }

  Engine engine;
  RaceTracker* tracker = nullptr;
};

// ---- rows and laps

TEST_F(RaceTrackerTest, TheFirstCrossingOfRowOneStartsTheRaceAndEachReturnEndsALap) {
  tracker->RecordSensorRange();
  CarPosition* car = Car("Car", -9.0f);
  engine.Frame();
  EXPECT_EQ(car->nextSensor, 1.0f);
  DriveBy(car, 12.0f);  // over the start line
  EXPECT_EQ(car->lastSensor, 1.0f);
  EXPECT_EQ(LapsOf(car)->currentLap, 1);
  DriveBy(car, 360.0f);  // round and over it again
  EXPECT_EQ(LapsOf(car)->currentLap, 2);
  EXPECT_FALSE(LapsOf(car)->finished);
  DriveBy(car, 360.0f);
  EXPECT_TRUE(LapsOf(car)->finished);
  EXPECT_EQ(LapsOf(car)->currentLap, 2);
  EXPECT_EQ(car->sensorsPassed, 1 + 2 * kRows);
}

TEST_F(RaceTrackerTest, TheRangeMarksTheFirstAndLastRows) {
  tracker->RecordSensorRange();
  EXPECT_EQ(tracker->lowestSensor, 1.0f);
  EXPECT_EQ(tracker->highestSensor, static_cast<float>(kRows));
  EXPECT_TRUE(tracker->sensors.front()->isFirst);
  EXPECT_TRUE(tracker->sensors.back()->isLast);
  EXPECT_FALSE(tracker->sensors[3]->isFirst || tracker->sensors[3]->isLast);
}

TEST_F(RaceTrackerTest, AnEndlessDriveNeverFinishes) {
  tracker->laps = 0;
  CarPosition* car = Car("Car", -9.0f);
  DriveBy(car, 9.0f + 3 * 360.0f + 6.0f);
  EXPECT_EQ(LapsOf(car)->currentLap, 4);
  EXPECT_FALSE(LapsOf(car)->finished);
}

TEST_F(RaceTrackerTest, RowsCountOnlyForwardAndInOrder) {
  CarPosition* car = Car("Car", -9.0f);
  DriveBy(car, 60.0f);  // rows 1 and 2
  EXPECT_EQ(car->sensorsPassed, 2);
  Drive({car}, {-3.0f}, 20);  // back over row 2, then forwards again over it
  Drive({car}, {3.0f}, 20);
  EXPECT_EQ(car->sensorsPassed, 2);
  EXPECT_EQ(car->lastSensor, 2.0f);

  // A jump past row 3 to beyond row 4 counts neither: row 3 is still the one to pass.
  Transform& t = car->gameObject()->transform();
  t.localPosition = OnRing(140.0f);
  engine.Frame();
  EXPECT_EQ(car->sensorsPassed, 2);
  EXPECT_EQ(car->nextSensor, 3.0f);
}

TEST_F(RaceTrackerTest, ACrossingWideOfThePostDoesNotCount) {
  CarPosition* car = Car("Car", -9.0f);
  // The same angles on a ring 10 m further out: 6 m is the post's reach.
  Transform& t = car->gameObject()->transform();
  for (float a = -9.0f; a < 9.0f; a += 3.0f) {
    t.localPosition = OnRing(a, kRadius + 10.0f);
    engine.Frame();
  }
  EXPECT_EQ(car->sensorsPassed, 0);
}

// ---- ranking

TEST_F(RaceTrackerTest, CarsRankByRowsThenByDistanceToTheNextRow) {
  CarPosition* player = Car("Player", -20.0f);
  CarPosition* rival = Car("Rival", -10.0f);
  engine.Frame();
  EXPECT_EQ(rival->position, 0);
  EXPECT_EQ(player->position, 1);
  EXPECT_EQ(player->carCount, 2);

  // The player is faster and overtakes.
  Drive({player, rival}, {3.0f, 1.0f}, 30);
  EXPECT_EQ(player->position, 0);
  EXPECT_EQ(rival->position, 1);
}

TEST_F(RaceTrackerTest, EqualCarsKeepTheOrderTheyWereRegisteredIn) {
  CarPosition* first = Car("First", -10.0f);
  CarPosition* second = Car("Second", -10.0f);
  engine.RunFrames(3);
  EXPECT_EQ(first->position, 0);
  EXPECT_EQ(second->position, 1);
}

TEST_F(RaceTrackerTest, AFinishedCarKeepsItsPlaceWhateverItDoesAfterwards) {
  tracker->laps = 1;
  CarPosition* player = Car("Player", -6.0f);
  CarPosition* rival = Car("Rival", -30.0f);
  // Both drive one lap; the player crosses the line first.
  Drive({player, rival}, {3.0f, 3.0f}, 124);
  ASSERT_TRUE(LapsOf(player)->finished);
  ASSERT_FALSE(LapsOf(rival)->finished);
  EXPECT_EQ(player->position, 0);

  // The player rolls on well past row 2 before the rival crosses the line: ranked afresh,
  // the rival would be the nearer to the next row and lead.
  Drive({player}, {3.0f}, 40);
  Drive({rival}, {3.0f}, 10);
  ASSERT_TRUE(LapsOf(rival)->finished);
  EXPECT_EQ(player->position, 0);
  EXPECT_EQ(rival->position, 1);
  Drive({rival}, {3.0f}, 60);
  EXPECT_EQ(player->position, 0);
  EXPECT_EQ(rival->position, 1);
}

TEST_F(RaceTrackerTest, AnOvertakeAfterTheLeaderFinishedRanksTheRestBehindIt) {
  tracker->laps = 1;
  CarPosition* leader = Car("Leader", -3.0f);
  CarPosition* second = Car("Second", -40.0f);
  CarPosition* third = Car("Third", -20.0f);
  Drive({leader, second, third}, {3.0f, 1.0f, 1.0f}, 122);
  ASSERT_TRUE(LapsOf(leader)->finished);
  EXPECT_EQ(third->position, 1);
  EXPECT_EQ(second->position, 2);
  Drive({second, third}, {4.0f, 1.0f}, 40);  // second overtakes third
  EXPECT_EQ(leader->position, 0);
  EXPECT_EQ(second->position, 1);
  EXPECT_EQ(third->position, 2);
}

// ---- registering

TEST_F(RaceTrackerTest, ACarIsRankedOnceAndOnlyWithItsLapComponent) {
  CarPosition* car = Car("Car", 0.0f);
  std::size_t since = Log::NextLineNumber();
  tracker->AddCar(car);
  GameObject* bare = engine.CreateObject("Bare");
  tracker->AddCar(bare->AddComponent<CarPosition>());
  tracker->AddCar(nullptr);
  EXPECT_EQ(tracker->cars.size(), 1u);
  EXPECT_EQ(Log::Count("is ranked already", since), 1u);
  EXPECT_EQ(Log::Count("has no CarLaps beside its CarPosition", since), 1u);
  EXPECT_EQ(Log::Count("no position component to rank", since), 1u);
  EXPECT_EQ(LapsOf(car)->lastLap, 2);
}

TEST_F(RaceTrackerTest, ACarThatIsDestroyedLeavesTheRanking) {
  CarPosition* gone = Car("Gone", -5.0f);
  CarPosition* stays = Car("Stays", -20.0f);
  engine.Frame();
  EXPECT_EQ(stays->position, 1);
  engine.Destroy(gone->gameObject());
  engine.RunFrames(2);
  EXPECT_EQ(stays->position, 0);
  EXPECT_EQ(stays->carCount, 1);
}

}  // namespace
}  // namespace cw
