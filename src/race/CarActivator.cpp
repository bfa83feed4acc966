#include "race/CarActivator.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "state/GameManager.h"

namespace cw {

void CarActivator::Reflect(TypeBuilder<CarActivator>& t) {
  t.Field("Cars", &CarActivator::Cars).Field("isAI", &CarActivator::isAI);
}

void CarActivator::Awake() {
  if (!isAI) {
    Activate(PlayerIndex);
  } else if (!GameManager::IsTimeTrial()) {
    Activate(EnemyIndex);
  }
}

// An index the holder has no model for (a roster longer than this track's array, a stale
// hand-over) leaves the track without that car rather than reading past the array.
void CarActivator::Activate(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(Cars.size()) || !Cars[index]) {
    Log::Error("CarActivator on " + gameObject()->path() + " has no car " + std::to_string(index) +
               " (it holds " + std::to_string(Cars.size()) + ")");
    return;
  }
  Cars[index]->SetActive(true);
}

}  // namespace cw
