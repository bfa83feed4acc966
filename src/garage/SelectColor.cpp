#include "garage/SelectColor.h"

#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"
#include "state/MessageNames.h"

namespace cw {

void SelectColor::Reflect(TypeBuilder<SelectColor>& t) {
  t.Field("myColorIndex", &SelectColor::myColorIndex)
      .Field("mySpecs", &SelectColor::mySpecs)
      .Field("ActiveCar", &SelectColor::ActiveCar)
      .Field("myToggle", &SelectColor::myToggle)
      .Message(msg::OnClick, &SelectColor::OnClick);
}

void SelectColor::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  if (!ActiveCar) return ReportMissing(*this, "an active car panel in mySpecs");
  ActiveCar->SendMessage(msg::ChangeColor, myColorIndex);
  if (myToggle) myToggle->SetValue(true);
}

}  // namespace cw
