/*
 * Switches each listed panel off and on when enabled, which also leaves a previously hidden panel
 * showing.
 */
#include "career/MissionManager.h"

#include "platform/core/GameObject.h"

namespace cw {

void MissionManager::Reflect(TypeBuilder<MissionManager>& t) {
  t.Field("MissionInUse", &MissionManager::MissionInUse);
}

void MissionManager::OnEnable() {
  for (GameObject* panel : MissionInUse) {
    if (!panel) continue;
    panel->SetActive(false);
    panel->SetActive(true);
  }
}

}  // namespace cw
