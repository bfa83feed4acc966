#include "race/FreeDriveCars.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "race/CarActivator.h"

namespace cw {

void FreeDriveCars::Reflect(TypeBuilder<FreeDriveCars>& t) {
  t.Field("Cars", &FreeDriveCars::Cars);
}

void FreeDriveCars::Awake() {
  int index = CarActivator::PlayerIndex;
  if (index < 0 || index >= static_cast<int>(Cars.size()) || !Cars[index]) {
    Log::Error("FreeDriveCars on " + gameObject()->name() + " has no car " + std::to_string(index));
    return;
  }
  Cars[index]->SetActive(true);
}

}  // namespace cw
