/*
 * Advances the player's shared checkpoint counter when the car enters the trigger that is due
 * next, wrapping after the last one.
 */
#include "race/checkpoints.h"

#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/components/Collider.h"
#include "platform/core/GameObject.h"
#include "race/CarCheckpoint.h"

namespace cw {

void checkpoints::Start() {
  playerTransform = GameObject::FindWithTag(kPlayerTag);
  GameManagerGO = GameObject::Find("!GameManager");
}

void checkpoints::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag(kPlayerTag) || !playerTransform) return;
  auto* counter = playerTransform->GetComponent<CarCheckpoint>();
  if (!counter) {
    Log::Error("checkpoints: the player's car " + playerTransform->name() +
               " has no CarCheckpoint");
    return;
  }
  const auto& order = counter->checkPointArray;
  int count = static_cast<int>(order.size());
  int& current = CarCheckpoint::currentCheckpoint;
  // A checkpoint taken out of order, or an index outside the list, leaves the counter alone.
  if (current < 0 || current >= count || order[current] != gameObject()) return;
  if (current + 1 < count) {
    // With three checkpoints the index runs 0, 1, 2, 0, and the lap is counted on passing 0, not
    // 2.
    if (current == 0) ++CarCheckpoint::currentLap;
    ++current;
  } else {
    current = 0;
  }
}

}  // namespace cw
