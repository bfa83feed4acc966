/*
 * Ends the free view in one click: OnClick stops the spin, has MoveCam put the camera rig back,
 * then swaps the back button for the menus.
 */
#include "garage/BackFromView.h"

#include "garage/ShowCarView.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void BackFromView::Reflect(TypeBuilder<BackFromView>& t) {
  t.Field("CamPos", &BackFromView::CamPos)
      .Required()
      .Field("BottomBar", &BackFromView::BottomBar)
      .Field("ExitButton", &BackFromView::ExitButton)
      .Field("BackButton", &BackFromView::BackButton)
      .Field("CamParent", &BackFromView::CamParent)
      .Required()
      .Field("Specs", &BackFromView::Specs)
      .Field("TopBar", &BackFromView::TopBar)
      .Message(msg::OnClick, &BackFromView::OnClick);
}

// Copies the pose of CamPos onto the rig; with either object missing the rig stays put, but
// OnClick still goes on to the menus.
void BackFromView::MoveCam() {
  if (!CamParent || !CamPos) return ReportMissing(*this, "CamParent and CamPos");
  CamParent->transform().SetPosition(CamPos->transform().position());
  CamParent->transform().SetRotation(CamPos->transform().rotation());
}

void BackFromView::OnClick() {
  ShowCarView::EnableSpin(false);
  MoveCam();
  // Each of these objects is optional: an unwired one is skipped without a report.
  if (BottomBar) BottomBar->SetActive(true);
  if (ExitButton) ExitButton->SetActive(true);
  if (Specs) Specs->SetActive(true);
  if (TopBar) TopBar->SetActive(true);
  if (BackButton) BackButton->SetActive(false);
}

}  // namespace cw
