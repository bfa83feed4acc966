/*
 * Each frame turns the car's CarLaps counters into the text of textObj. Both tracker components
 * must sit on this same object; without them, or without textObj, the label stays as it was. The
 * current lap is written during the race, changeToText or the last lap after it.
 */
#include "race/LapDisplay.h"

#include "packages/racepos/CarLaps.h"
#include "packages/racepos/CarPosition.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace cw {

void LapDisplay::Reflect(TypeBuilder<LapDisplay>& t) {
  t.Field("textObj", &LapDisplay::textObj)
      .Required()
      .Field("showTotalLaps", &LapDisplay::showTotalLaps)
      .Field("changeWhenFinished", &LapDisplay::changeWhenFinished)
      .Field("changeToText", &LapDisplay::changeToText)
      .Field("changeFontSize", &LapDisplay::changeFontSize)
      .Field("newFontSize", &LapDisplay::newFontSize);
}

void LapDisplay::Update() {
  const auto* laps = GetComponent<CarLaps>();
  if (!GetComponent<CarPosition>() || !laps) {
    Log::Error("LapDisplay on " + gameObject()->name() +
               " needs the tracker's CarPosition and CarLaps on its object");
    return;
  }
  if (!textObj) {
    ReportMissing(*this, "textObj");
    return;
  }
  // Goes one way: once no last lap is known the total stays off, and the label reads "1" instead
  // of "1/2".
  if (!laps->HasLastLap()) showTotalLaps = false;
  std::string last = std::to_string(laps->lastLap);
  if (laps->finished) {
    if (changeWhenFinished) {
      textObj->text = changeToText;
      if (changeFontSize) textObj->fontSize = newFontSize;
    } else {
      // With lastLap 2 this reads "2/2", or "2" without the total.
      textObj->text = showTotalLaps ? last + "/" + last : last;
    }
    return;
  }
  std::string current = std::to_string(laps->currentLap);
  textObj->text = showTotalLaps ? current + "/" + last : current;
}

}  // namespace cw
