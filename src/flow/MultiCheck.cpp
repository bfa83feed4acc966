/*
 * Hides RestartButton on enabling when the game type is multiplayer; in other modes the button
 * keeps its state and is not shown.
 */
#include "flow/MultiCheck.h"

#include "flow/PanelSwitch.h"
#include "state/GameManager.h"

namespace cw {

void MultiCheck::Reflect(TypeBuilder<MultiCheck>& t) {
  t.Field("RestartButton", &MultiCheck::RestartButton);
}

void MultiCheck::OnEnable() {
  if (GameManager::GameType == GameManager::kMultiplayer)
    ShowPanel(*this, RestartButton, "RestartButton", false);
}

}  // namespace cw
