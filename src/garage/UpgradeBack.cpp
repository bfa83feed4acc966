/*
 * Returns from the upgrade menu to the garage by switching three objects on a click. Each is
 * optional, so a scene without an exit button still gets its bottom bar back.
 */
#include "garage/UpgradeBack.h"

#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void UpgradeBack::Reflect(TypeBuilder<UpgradeBack>& t) {
  t.Field("UpgradeMenu", &UpgradeBack::UpgradeMenu)
      .Field("MainBottom", &UpgradeBack::MainBottom)
      .Field("ExitButton", &UpgradeBack::ExitButton)
      .Message(msg::OnClick, &UpgradeBack::OnClick);
}

void UpgradeBack::OnClick() {
  if (MainBottom) MainBottom->SetActive(true);
  if (ExitButton) ExitButton->SetActive(true);
  if (UpgradeMenu) UpgradeMenu->SetActive(false);
}

}  // namespace cw
