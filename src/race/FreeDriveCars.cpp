/*
 * On Awake, switches on the one car in Cars that CarActivator::PlayerIndex selects.
 */
#include "race/FreeDriveCars.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "race/CarActivator.h"

namespace cw {

void FreeDriveCars::Reflect(TypeBuilder<FreeDriveCars>& t) {
  t.Field("Cars", &FreeDriveCars::Cars).Required();
}

void FreeDriveCars::Awake() {
  int index = CarActivator::PlayerIndex;
  // An index outside the list or an empty slot is reported, and no car is activated.
  if (index < 0 || index >= static_cast<int>(Cars.size()) || !Cars[index]) {
    ReportMissing(*this, "car " + std::to_string(index));
    return;
  }
  Cars[index]->SetActive(true);
}

}  // namespace cw
