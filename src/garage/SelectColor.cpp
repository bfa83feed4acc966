/*
 * Ties one colour swatch to the car panel on display. Opening the menu finds the panel, reads the
 * car's stored paint and sets the toggle if it matches this swatch; a click sends the panel the
 * swatch's index. Both paths keep the previous panel when none is active, and both end in Update,
 * which copies the toggle's state to the frame.
 */
#include "garage/SelectColor.h"

#include "garage/CarLockedNew.h"
#include "garage/Showcase.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void SelectColor::Reflect(TypeBuilder<SelectColor>& t) {
  t.Field("myColorIndex", &SelectColor::myColorIndex)
      .Field("mySpecs", &SelectColor::mySpecs)
      .Field("ActiveCar", &SelectColor::ActiveCar)
      .Field("myToggle", &SelectColor::myToggle)
      .Field("Swatch", &SelectColor::Swatch)
      .Field("Mark", &SelectColor::Mark)
      .Message(msg::OnClick, &SelectColor::OnClick);
}

// A car never painted wears its stock paint, palette entry 0.
void SelectColor::OnEnable() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  auto* car = ActiveCar ? ActiveCar->GetComponent<CarLockedNew>() : nullptr;
  if (!car) return;
  // With a palette of 4 colours, a swatch with index 4 or above keeps the picture colour it had.
  if (Swatch && showcase::InRange(myColorIndex, car->Colors.size()))
    Swatch->color = car->Colors[myColorIndex];
  std::string key = ProgressKeys::CarColor(car->CarName);
  int worn = Prefs::HasKey(key) ? Prefs::GetInt(key) : 0;
  if (myToggle) myToggle->SetValue(worn == myColorIndex);
  Update();
}

// The toggles of the menu turn each other off; the frame follows this swatch's own.
void SelectColor::Update() {
  if (!Mark || !myToggle) return;
  bool on = myToggle->value();
  // This runs each frame, so SetActive is called just when the frame and the toggle disagree.
  if (Mark->activeSelf() != on) Mark->SetActive(on);
}

void SelectColor::OnClick() {
  ActiveCar = showcase::LastActive(mySpecs, ActiveCar);
  if (!ActiveCar) return ReportMissing(*this, "an active car panel in mySpecs");
  ActiveCar->SendMessage(msg::ChangeColor, myColorIndex);
  if (myToggle) myToggle->SetValue(true);
  Update();
}

}  // namespace cw
