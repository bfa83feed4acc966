#include "race/LapFinished.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "race/FinishStandIn.h"

namespace cw {

void LapFinished::Reflect(TypeBuilder<LapFinished>& t) {
  t.Field("FollowCam", &LapFinished::FollowCam)
      .Field("myLabel", &LapFinished::myLabel)
      .Field("Finished", &LapFinished::Finished);
}

void LapFinished::Update() {
  if (!myLabel) {
    Log::Error("LapFinished on " + gameObject()->name() + " has no myLabel");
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
    Log::Error("LapFinished on " + gameObject()->name() + " has no FollowCam");
    return;
  }
  auto* finish = FollowCam->GetComponent<FinishStandIn>();
  if (!finish) {
    Log::Error("LapFinished: " + FollowCam->name() + " carries no finish sequence");
    return;
  }
  StartRoutine(finish->FinishIt());
}

}  // namespace cw
