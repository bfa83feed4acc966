/*
 * Watches the lap label and reacts once to the exact text "2/2", with a random clip from
 * FinalLapAudio and a reset through nosManager. SecndLap remembers that this is done. Nothing here
 * clears it, so later frames leave early.
 */
#include "race/LapSound.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "race/NosManager.h"

namespace cw {

void LapSound::Reflect(TypeBuilder<LapSound>& t) {
  t.Field("myLabel", &LapSound::myLabel)
      .Required()
      .Field("FinalLapAudio", &LapSound::FinalLapAudio)
      .Field("nosManager", &LapSound::nosManager)
      .Required()
      .Field("SecndLap", &LapSound::SecndLap)
      .Field("ThirdLap", &LapSound::ThirdLap)
      .Field("lapSound", &LapSound::lapSound);
}

void LapSound::Update() {
  if (!myLabel) {
    ReportMissing(*this, "myLabel");
    return;
  }
  if (myLabel->text != "2/2" || SecndLap) return;
  auto* audio = GetComponent<AudioSource>();
  if (FinalLapAudio.empty() || !audio) {
    Log::Error("LapSound on " + gameObject()->name() +
               " needs FinalLapAudio clips and an AudioSource to play the final-lap sound");
  } else {
    // An empty list was turned away above, so there is at least one clip to pick.
    int pick = Random::Range(0, static_cast<int>(FinalLapAudio.size()));
    audio->PlayOneShot(FinalLapAudio[pick]);
  }
  if (nosManager)
    nosManager->ResetAll();
  else
    ReportMissing(*this, "nosManager");
  // Set even when a clip or nosManager was missing, so those errors are logged once and not every
  // frame.
  SecndLap = true;
}

}  // namespace cw
