/*
 * Swaps the main screen for the race selection on a click and writes a log line.
 */
#include "flow/singleplayer.h"

#include "flow/PanelSwitch.h"
#include "platform/base/Log.h"
#include "platform/core/EngineMessages.h"

namespace cw {

void singleplayer::Reflect(TypeBuilder<singleplayer>& t) {
  t.Field("SelectionMenu", &singleplayer::SelectionMenu)
      .Field("MainScreen", &singleplayer::MainScreen)
      .Field("prompt", &singleplayer::prompt)
      .Field("isMulti", &singleplayer::isMulti)
      .Message(msg::OnClick, &singleplayer::OnClick);
}

void singleplayer::OnClick() {
  ShowPanel(*this, SelectionMenu, "SelectionMenu", true);
  ShowPanel(*this, MainScreen, "MainScreen", false);
  // The prompt is touched only when isMulti is set; without it, prompt is not looked at.
  if (isMulti) ShowPanel(*this, prompt, "prompt", false);
  Log::Info("Clicked");
}

}  // namespace cw
