/*
 * Passes a click to the car manager with this button's own index; SelectIt does the range check,
 * and an unset manager is reported.
 */
#include "garage/SelectCar.h"

#include "garage/CarManager.h"
#include "state/MessageNames.h"

namespace cw {

void SelectCar::Reflect(TypeBuilder<SelectCar>& t) {
  t.Field("myIndex", &SelectCar::myIndex)
      .Field("carManager", &SelectCar::carManager)
      .Required()
      .Message(msg::OnClick, &SelectCar::OnClick);
}

void SelectCar::OnClick() {
  if (carManager)
    carManager->SelectIt(myIndex);
  else
    ReportMissing(*this, "carManager");
}

}  // namespace cw
