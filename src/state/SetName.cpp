#include "state/SetName.h"

#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "state/ProgressKeys.h"

namespace cw {

void SetName::Reflect(TypeBuilder<SetName>& t) {
  t.Field("InputField", &SetName::InputField)
      .Required()
      .Field("warningText", &SetName::warningText)
      .Field("MainButton", &SetName::MainButton)
      .Field("WeekendUpdate", &SetName::WeekendUpdate)
      .Field("BottomBar", &SetName::BottomBar)
      .Field("ExitButton", &SetName::ExitButton)
      .Field("SPecs", &SetName::SPecs)
      .Field("NameMenu", &SetName::NameMenu)
      .Message(msg::OnClick, &SetName::OnClick);
}

void SetName::OnClick() {
  if (!InputField) return ReportMissing(*this, "InputField");
  const std::string typed = InputField->text;
  if (typed == kUntouched || typed.empty() || typed == warningText) {
    ShowWarning();
    return;
  }
  Prefs::SetString(ProgressKeys::PlayerName, typed);
  if (WeekendUpdate) WeekendUpdate->SetActive(true);
  if (MainButton) MainButton->SetActive(false);
}

// The warning goes into the field as a request, not as typed text: typing replaces it and
// Backspace clears it, so it can neither block the player's typing nor be stored as a name.
void SetName::ShowWarning() {
  TextInput* input = InputField->gameObject()->GetComponent<TextInput>();
  if (input) {
    input->ShowHint(warningText);
  } else {
    InputField->text = warningText;
  }
}

}  // namespace cw
