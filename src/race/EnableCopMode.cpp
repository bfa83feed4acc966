/*
 * Keeps a toggle in line with the shared GameManager::isCop flag, which is the one source of the
 * value.
 */
#include "race/EnableCopMode.h"

#include "platform/ui/Toggle.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"

namespace cw {

void EnableCopMode::Reflect(TypeBuilder<EnableCopMode>& t) {
  t.Field("myToggle", &EnableCopMode::myToggle)
      .Required()
      .Message(msg::OnClick, &EnableCopMode::OnClick);
}

void EnableCopMode::OnEnable() {
  if (myToggle) myToggle->SetValue(GameManager::isCop);
}

void EnableCopMode::OnClick() {
  // The flag flips even without a toggle; the toggle then copies it.
  GameManager::isCop = !GameManager::isCop;
  if (myToggle)
    myToggle->SetValue(GameManager::isCop);
  else
    ReportMissing(*this, "myToggle");
}

}  // namespace cw
