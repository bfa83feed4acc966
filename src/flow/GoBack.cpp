/*
 * On OnClick or MoveBack, plays the leaving clip, waits for it to end, then shows the main menu
 * and hides the mission list.
 */
#include "flow/GoBack.h"

#include "flow/PanelSwitch.h"
#include "platform/components/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void GoBack::Reflect(TypeBuilder<GoBack>& t) {
  t.Field("MainMenu", &GoBack::MainMenu)
      .Field("MoveBackAnim", &GoBack::MoveBackAnim)
      .Field("isLast", &GoBack::isLast)
      .Field("Bar", &GoBack::Bar)
      .Field("MissionParent", &GoBack::MissionParent)
      .Message(msg::OnClick, &GoBack::MoveBack)
      .Message(msg::MoveBack, &GoBack::MoveBack);
}

Routine GoBack::MoveBack() {
  // Stays 0 when the Animation or its clip is missing, so the menu still comes back.
  float length = 0.0f;
  if (auto* animation = GetComponent<Animation>()) {
    if (AnimationState* state = animation->State(MoveBackAnim)) {
      state->wrapMode = WrapMode::Once;
      length = state->length();
      animation->Play(MoveBackAnim);
    }
  } else {
    ReportMissing(*this, "Animation", LogLevel::Warning);
  }
  co_await WaitForSeconds{length};
  ShowPanel(*this, MainMenu, "MainMenu", true);
  // Only an object marked isLast sends the bar up.
  if (isLast) {
    if (Bar)
      Bar->SendMessage(msg::GoUp);
    else
      ReportMissing(*this, "Bar");
  }
  // Hidden after the wait, so the list stays visible while the clip plays.
  ShowPanel(*this, MissionParent, "MissionParent", false);
}

}  // namespace cw
