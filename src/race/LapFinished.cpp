#include "race/LapFinished.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "race/RaceFlowStandIn.h"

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

// The seam for the finish screen: the finish sequence belongs to FinishGame on FollowCam.
// Until that component exists the stand-in on the same object runs a finish that only stops
// the clock; the sequence is owned by this component either way.
void LapFinished::StartFinish() {
  if (!FollowCam) {
    ReportMissing(*this, "FollowCam");
    return;
  }
  auto* finish = FollowCam->GetComponent<RaceFlowStandIn>();
  if (!finish) {
    Log::Error("LapFinished: " + FollowCam->name() + " carries no finish sequence");
    return;
  }
  StartRoutine(finish->FinishIt());
}

}  // namespace cw
