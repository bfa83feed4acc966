/*
 * Handles the click that opens the free view, hiding the menu objects and showing the back button.
 * Spinning is switched on the camera's parent, found through the main camera at each call, so this
 * component holds no reference to the rig. Menu objects left unset are skipped.
 */
#include "garage/ShowCarView.h"

#include "garage/touchRotateMouse.h"
#include "platform/base/Log.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ShowCarView::Reflect(TypeBuilder<ShowCarView>& t) {
  t.Field("BottomBar", &ShowCarView::BottomBar)
      .Field("ExitButton", &ShowCarView::ExitButton)
      .Field("BackButton", &ShowCarView::BackButton)
      .Field("Specs", &ShowCarView::Specs)
      .Field("TopBar", &ShowCarView::TopBar)
      .Message(msg::OnClick, &ShowCarView::OnClick);
}

void ShowCarView::EnableSpin(bool on) {
  Camera* camera = Camera::main();
  GameObject* rig = camera ? camera->gameObject()->parent() : nullptr;
  if (!rig) {
    Log::Error("ShowCarView: the main camera hangs from no rig to spin");
    return;
  }
  // A rig may carry several spin components, and all of them must switch together.
  for (touchRotateMouse* spin : rig->GetComponents<touchRotateMouse>()) spin->SetEnabled(on);
}

void ShowCarView::OnClick() {
  if (BottomBar) BottomBar->SetActive(false);
  EnableSpin(true);
  if (BackButton) BackButton->SetActive(true);
  if (Specs) Specs->SetActive(false);
  if (TopBar) TopBar->SetActive(false);
  if (ExitButton) ExitButton->SetActive(false);
}

}  // namespace cw
