/*
 * Moves the slider by one step per click, in the direction its two flags give.
 */
#include "settings/TiltSlider.h"

#include "platform/ui/Slider.h"
#include "state/MessageNames.h"

namespace cw {

void TiltSlider::Reflect(TypeBuilder<TiltSlider>& t) {
  t.Field("mySlider", &TiltSlider::mySlider)
      .Field("isDecrease", &TiltSlider::isDecrease)
      .Field("isIncrease", &TiltSlider::isIncrease)
      .Message(msg::OnClick, &TiltSlider::OnClick);
}

void TiltSlider::OnClick() {
  if (!mySlider) {
    ReportMissing(*this, "mySlider");
    return;
  }
  if (isDecrease) mySlider->SetValue(mySlider->value() - kStep);
  // The value is read afresh here: with both flags set, 0.05 drops to 0 and then rises to 0.1.
  if (isIncrease) mySlider->SetValue(mySlider->value() + kStep);
}

}  // namespace cw
