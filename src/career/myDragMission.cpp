#include "career/myDragMission.h"

#include "platform/store/SettingsStore.h"
#include "state/ProgressKeys.h"

namespace cw {

void myDragMission::Reflect(TypeBuilder<myDragMission>& t) {
  t.Inherit<myMission>();
}

const char* myDragMission::CounterKey() const {
  return ProgressKeys::DragMission;
}

void myDragMission::OnEnable() {
  PassBeatenRun();
  myMission::OnEnable();
}

void myDragMission::PassBeatenRun() {
  // Only the run the counter stands at moves it, so replaying an earlier run changes nothing,
  // and the buttons shown after this one read the counter already moved.
  if (!Prefs::HasKey(CounterKey()) || Prefs::GetInt(CounterKey()) != myMissionIndex) return;
  if (Prefs::GetString(ProgressKeys::WinRecord(EnemyName)) != ProgressKeys::Win) return;
  Prefs::SetInt(CounterKey(), myMissionIndex + 1);
}

}  // namespace cw
