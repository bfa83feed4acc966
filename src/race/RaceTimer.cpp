/*
 * Measures a race from StartNow to StopTimer. Update turns the game time passed since starttime
 * into the label's text and a millisecond count, and StopTimer stores the count of the last Update
 * without reading the clock again.
 */
#include "race/RaceTimer.h"

#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"

namespace cw {

void RaceTimer::Reflect(TypeBuilder<RaceTimer>& t) {
  t.Field("timecount", &RaceTimer::timecount)
      .Field("starttime", &RaceTimer::starttime)
      .Field("timeCounter", &RaceTimer::timeCounter)
      .Field("start", &RaceTimer::start)
      .Field("TimeMiliSec", &RaceTimer::TimeMiliSec)
      .Field("myTimerLabel", &RaceTimer::myTimerLabel)
      .Required()
      .Method("StartNow", &RaceTimer::StartNow)
      .Method("StopTimer", &RaceTimer::StopTimer);
}

void RaceTimer::StartNow() {
  start = true;
  starttime = Time::time();
}

void RaceTimer::StopTimer() {
  start = false;
  if (!GameManager::IsContest()) {
    // Outside a contest the latest time replaces the one before, better or not.
    Prefs::SetInt(ProgressKeys::TrialTime, TimeMiliSec);
    return;
  }
  // Contest races keep the best time: the first is stored as it is, a later one only when it is
  // lower.
  if (!Prefs::HasKey(ProgressKeys::MissionTime) ||
      TimeMiliSec < Prefs::GetInt(ProgressKeys::MissionTime)) {
    Prefs::SetInt(ProgressKeys::MissionTime, TimeMiliSec);
  }
}

void RaceTimer::Update() {
  if (!start) return;
  float elapsed = Time::time() - starttime;
  timecount = elapsed;
  int minutes = static_cast<int>(std::floor(elapsed / 60.0f));
  int seconds = static_cast<int>(std::fmod(elapsed, 60.0f));
  // The third field is tenths of a second, one digit padded to two: 83.5 s is 01:23:05.
  int tenths = static_cast<int>(std::fmod(elapsed * 10.0f, 10.0f));
  TimeMiliSec = static_cast<std::int32_t>(elapsed * 1000.0f);
  char text[48];
  // Two digits are the least, not the most: 100 minutes print as 100, and even three ints of full
  // length fit in the 48 characters.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, seconds, tenths);
  timeCounter = text;
  if (!myTimerLabel) {
    ReportMissing(*this, "myTimerLabel");
    return;
  }
  myTimerLabel->text = timeCounter;
}

}  // namespace cw
