/*
 * Passes a click on to the director's PlayAgain and shows the reason if it refuses.
 */
#include "race/ReplayButton.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "race/ReplayDirector.h"

namespace cw {

void ReplayButton::Reflect(TypeBuilder<ReplayButton>& t) {
  t.Field("director", &ReplayButton::director)
      .Field("messageLabel", &ReplayButton::messageLabel)
      .Message(msg::OnClick, &ReplayButton::OnClick);
}

void ReplayButton::OnClick() {
  if (!director) {
    ReportMissing(*this, "director");
    return;
  }
  std::string error;
  // On success PlayAgain has already asked for the track to be loaded, so nothing is left to do
  // here.
  if (director->PlayAgain(&error)) return;
  Log::Warning(error);
  if (messageLabel) {
    messageLabel->text = error;
    messageLabel->gameObject()->SetActive(true);
  }
}

}  // namespace cw
