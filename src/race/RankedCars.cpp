/*
 * Feeds the player's car, and in a contest the rival's, to the RaceTracker beside it, then has the
 * tracker record its sensor range once the cars are in.
 */
#include "race/RankedCars.h"

#include <string>

#include "packages/racepos/CarPosition.h"
#include "packages/racepos/RaceTracker.h"
#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "state/GameManager.h"

namespace cw {

void RankedCars::Start() {
  if (!GetComponent<RaceTracker>()) {
    Log::Error("RankedCars on " + gameObject()->name() + " sits beside no RaceTracker");
    return;
  }
  Rank(GameObject::FindWithTag(kPlayerTag), "Player");
  if (GameManager::IsContest()) Rank(GameObject::FindWithTag("Enemy"), "Enemy");
  GetComponent<RaceTracker>()->RecordSensorRange();
}

// A car that cannot be ranked is logged and left out, and Start carries on. The tracker is used
// unchecked here, so Start's test for it must come first.
void RankedCars::Rank(GameObject* car, const char* tag) {
  if (!car) {
    Log::Error(std::string("RankedCars found no active car tagged ") + tag);
    return;
  }
  auto* position = car->GetComponent<CarPosition>();
  if (!position) {
    Log::Error("RankedCars: " + car->name() + " carries no CarPosition");
    return;
  }
  GetComponent<RaceTracker>()->AddCar(position);
}

}  // namespace cw
