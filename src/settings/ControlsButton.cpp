/*
 * Ties one option's toggle to the stored steering scheme: OnEnable reads the store and marks,
 * OnClick writes it and marks.
 */
#include "settings/ControlsButton.h"

#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void ControlsButton::Reflect(TypeBuilder<ControlsButton>& t) {
  t.Field("isTilt", &ControlsButton::isTilt)
      .Field("isButton", &ControlsButton::isButton)
      .Field("isWheel", &ControlsButton::isWheel)
      .Field("myToggle", &ControlsButton::myToggle)
      .Message(msg::OnClick, &ControlsButton::OnClick);
}

void ControlsButton::Mark(bool on) {
  if (!myToggle) {
    ReportMissing(*this, "myToggle");
    return;
  }
  myToggle->SetValue(on);
}

void ControlsButton::OnEnable() {
  if (!Prefs::HasKey(ProgressKeys::Controls)) {
    Prefs::SetString(ProgressKeys::Controls, ProgressKeys::Buttons);
    // The first option enabled stores the default, so those enabled after it find the key and
    // compare against it below.
    Mark(isButton);
    return;
  }
  std::string scheme = Prefs::GetString(ProgressKeys::Controls);
  if (scheme == ProgressKeys::Tilt) {
    if (isTilt) Mark(true);
  } else if (scheme == ProgressKeys::Wheel) {
    // An option that does not match leaves its toggle as it was; nothing is unmarked here.
    if (isWheel) Mark(true);
  } else if (isButton) {
    Mark(true);
  }
}

void ControlsButton::OnClick() {
  // With several flags set, tilt wins over wheel; with none, the click stores Buttons.
  const char* scheme = isTilt    ? ProgressKeys::Tilt
                       : isWheel ? ProgressKeys::Wheel
                                 : ProgressKeys::Buttons;
  Prefs::SetString(ProgressKeys::Controls, scheme);
  Mark(true);
}

}  // namespace cw
