/*
 * On a click, loads the "Loading" scene if a track name was handed over; with an empty name it
 * reports that and stays.
 */
#include "career/StartChosenRace.h"

#include "platform/core/Engine.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"

namespace cw {

void StartChosenRace::Reflect(TypeBuilder<StartChosenRace>& t) {
  t.Message(msg::OnClick, &StartChosenRace::OnClick);
}

void StartChosenRace::OnClick() {
  if (HandOver::LevelName.get().empty()) {
    ReportMissing(*this, "track chosen to race on (LoadLevel.LevelName is empty)");
    return;
  }
  SceneManager::LoadScene("Loading");
}

}  // namespace cw
