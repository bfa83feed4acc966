/*
 * One click stores that the instructions were shown, tells AnimCam to go on with the start and
 * hides the screen; a missing object is logged and the other step still runs.
 */
#include "race/InstructionCancel.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void InstructionCancel::Reflect(TypeBuilder<InstructionCancel>& t) {
  t.Field("InstructionManu", &InstructionCancel::InstructionManu)
      .Field("AnimCam", &InstructionCancel::AnimCam)
      .Message(msg::OnClick, &InstructionCancel::OnClick);
}

void InstructionCancel::OnClick() {
  Prefs::SetString(ProgressKeys::InstructionShown, ProgressKeys::Done);
  if (AnimCam) {
    AnimCam->SendMessage(msg::StartAfterInstruction);
  } else {
    Log::Error("InstructionCancel on " + gameObject()->path() + " has no AnimCam");
  }
  // Hidden last, so the flag and the start message are already out if this button goes inactive
  // with the screen.
  if (InstructionManu) {
    InstructionManu->SetActive(false);
  } else {
    Log::Error("InstructionCancel on " + gameObject()->path() + " has no InstructionManu");
  }
}

}  // namespace cw
