#include "race/LapFinished.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "race/FinishGame.h"

namespace cw {

void LapFinished::Reflect(TypeBuilder<LapFinished>& t) {
  t.Field("FollowCam", &LapFinished::FollowCam)
      .Required()
      .Field("myLabel", &LapFinished::myLabel)
      .Required()
      .Field("Finished", &LapFinished::Finished);
}

void LapFinished::Update() {
  if (!myLabel) {
    ReportMissing(*this, "myLabel");
    return;
  }
  if (myLabel->text == "Finished" && !Finished) {
    StartFinish();
    Finished = true;
  }
}

// The finish sequence belongs to FinishGame on FollowCam; the routine is owned here, so this
// object must stay active until the finish screen is up.
void LapFinished::StartFinish() {
  if (!FollowCam) {
    ReportMissing(*this, "FollowCam");
    return;
  }
  auto* finish = FollowCam->GetComponent<FinishGame>();
  if (!finish) {
    Log::Error("LapFinished: " + FollowCam->name() + " has no FinishGame");
    return;
  }
  StartRoutine(finish->FinishIt());
}

}  // namespace cw
