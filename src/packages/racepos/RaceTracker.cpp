/*
 * Follows each car over the numbered sensor rows and turns that progress into places. Update
 * settles the row range once, lets Follow test every car's last move against its next row, then
 * ranks. Follow has to come before Rank, which sorts on the row counts and distances Follow has
 * just written into the cars.
 */
#include "packages/racepos/RaceTracker.h"

#include <algorithm>
#include <limits>

#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "packages/racepos/PositionSensor.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cw {

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
  return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

void RaceTracker::Reflect(TypeBuilder<RaceTracker>& t) {
  t.Field("laps", &RaceTracker::laps)
      .Field("sensors", &RaceTracker::sensors)
      .Field("cars", &RaceTracker::cars)
      .Field("lowestSensor", &RaceTracker::lowestSensor)
      .Field("highestSensor", &RaceTracker::highestSensor);
}

void RaceTracker::AddSensor(PositionSensor* sensor) {
  if (!sensor) {
    Log::Error("RaceTracker on " + gameObject()->name() + ": a sensor that is not there");
    return;
  }
  sensors.push_back(sensor);
}

void RaceTracker::AddCar(CarPosition* car) {
  if (!car) {
    Log::Error("RaceTracker on " + gameObject()->name() + ": no position component to rank");
    return;
  }
  if (std::find(cars.begin(), cars.end(), car) != cars.end()) {
    Log::Error("RaceTracker: " + car->gameObject()->name() + " is ranked already");
    return;
  }
  CarLaps* lap = car->GetComponent<CarLaps>();
  if (!lap) {
    ReportMissing(*car, "CarLaps beside its CarPosition, so its laps cannot be counted");
    return;
  }
  // Copied once, at registration: a later change of `laps` does not reach this car.
  lap->lastLap = laps;
  // Seen from the moment it is registered, so a car that moves off on the very next frame
  // still crosses its first row.
  car->lastSeen_ = car->transform()->position();
  car->seen_ = true;
  cars.push_back(car);
}

// Both ends start from the first post found, so the fields' old values do not matter. Exact
// comparison works below because each bound is a copy of some post's number. A single row is both
// first and last.
void RaceTracker::RecordSensorRange() {
  bool any = false;
  for (const PositionSensor* s : sensors) {
    if (!s) continue;
    lowestSensor = any ? std::min(lowestSensor, s->thisPosition) : s->thisPosition;
    highestSensor = any ? std::max(highestSensor, s->thisPosition) : s->thisPosition;
    any = true;
  }
  for (PositionSensor* s : sensors) {
    if (!s) continue;
    s->isFirst = s->thisPosition == lowestSensor;
    s->isLast = s->thisPosition == highestSensor;
  }
  // Without sensors this stays false, and Update tries again next frame.
  rangeKnown_ = any;
}

void RaceTracker::Update() {
  if (!rangeKnown_) RecordSensorRange();
  if (rangeKnown_) {
    for (CarPosition* car : cars)
      if (car) Follow(*car);
  }
  Rank();
}

// At most one row counts per frame. A car put in `cars` without AddCar has no last position yet,
// so its first frame only records one.
void RaceTracker::Follow(CarPosition& car) {
  CarLaps* lap = car.GetComponent<CarLaps>();
  Vector3 now = car.transform()->position();
  if (lap && !lap->finished) {
    car.nextSensor = RowAfter(car);
    if (car.seen_ && RowCrossed(car.nextSensor, car.lastSeen_, now))
      Pass(car, *lap, car.nextSensor);
  }
  car.lastSeen_ = now;
  car.seen_ = true;
  // Measured after Pass, so a car that has just crossed a row is ranked by its distance to the
  // following one.
  car.distanceToNext = DistanceToRow(car.nextSensor, now);
}

void RaceTracker::Pass(CarPosition& car, CarLaps& lap, float row) {
  car.lastSensor = row;
  ++car.sensorsPassed;
  // Back over the lowest row after a full round: a lap is done.
  if (row == lowestSensor && car.sensorsPassed > 1) {
    // With rows 1 to 8 and two laps, the first crossing of row 1 makes the count 1, the count of 9
    // moves to lap 2, and the count of 17 finishes the car.
    if (lap.HasLastLap() && lap.currentLap >= lap.lastLap)
      lap.finished = true;
    else
      ++lap.currentLap;
  }
  car.nextSensor = RowAfter(car);
}

void RaceTracker::Rank() {
  std::vector<CarPosition*> live;
  for (CarPosition* car : cars)
    if (car) live.push_back(car);
  int count = static_cast<int>(live.size());
  std::vector<bool> taken(count, false);
  std::vector<CarPosition*> moving;
  for (CarPosition* car : live) {
    // A frozen place outside the list or already claimed is given up, and that car is sorted with
    // the moving ones.
    bool keeps =
        car->frozen_ && car->position >= 0 && car->position < count && !taken[car->position];
    if (keeps)
      taken[car->position] = true;
    else
      moving.push_back(car);
  }
  std::stable_sort(moving.begin(), moving.end(), [](const CarPosition* a, const CarPosition* b) {
    if (a->sensorsPassed != b->sensorsPassed) return a->sensorsPassed > b->sensorsPassed;
    return a->distanceToNext < b->distanceToNext;
  });
  // Fills the gaps between the frozen places: with place 0 taken, two moving cars get 1 and 2.
  int slot = 0;
  for (CarPosition* car : moving) {
    while (slot < count && taken[slot]) ++slot;
    car->position = slot++;
  }
  for (CarPosition* car : live) {
    car->carCount = count;
    // The place a car finishes in is computed with it still moving, on the frame it crosses.
    const CarLaps* lap = car->GetComponent<CarLaps>();
    if (lap && lap->finished) car->frozen_ = true;
  }
}

// Row numbers must rise by exactly one: after 3 comes 4, and after the highest the lowest again.
float RaceTracker::RowAfter(const CarPosition& car) const {
  if (car.sensorsPassed == 0 || car.lastSensor >= highestSensor) return lowestSensor;
  return car.lastSensor + 1.0f;
}

bool RaceTracker::RowCrossed(float row, Vector3 from, Vector3 to) const {
  for (const PositionSensor* s : sensors)
    if (s && s->thisPosition == row && s->Crossed(from, to)) return true;
  return false;
}

// The straight distance to the row's nearest post, or 0 when no post has that number.
float RaceTracker::DistanceToRow(float row, Vector3 at) const {
  float best = std::numeric_limits<float>::max();
  for (const PositionSensor* s : sensors)
    if (s && s->thisPosition == row)
      best = std::min(best, FlatDistance(s->transform()->position(), at));
  return best == std::numeric_limits<float>::max() ? 0.0f : best;
}

}  // namespace cw
