/*
 * Decides whether a mission group's button can be pressed and what pressing it reveals. Awake and
 * OnEnable both compare the stored mission counter with MyMissionIndex through OpenIfCurrent,
 * which sets the flag that OnClick requires. OnClick then swaps the holder for this group's
 * rivals.
 */
#include "career/EnableMissions.h"

#include "career/MissionAnim.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void EnableMissions::Reflect(TypeBuilder<EnableMissions>& t) {
  t.Requires<MissionAnim>();
  t.Field("MainEnemy", &EnableMissions::MainEnemy)
      .Field("Ladders", &EnableMissions::Ladders)
      .Field("OtherMissions", &EnableMissions::OtherMissions)
      .Field("isAvailable", &EnableMissions::isAvailable)
      .Field("MissionHolder", &EnableMissions::MissionHolder)
      .Field("MyMissionIndex", &EnableMissions::MyMissionIndex)
      .Message(msg::OnClick, &EnableMissions::OnClick);
}

void EnableMissions::Awake() {
  OpenIfCurrent(Prefs::GetInt(ProgressKeys::Mission));
}

void EnableMissions::OnEnable() {
  // Starts from disabled so that a group still ahead needs no branch of its own. With the counter
  // at 3, group 3 is opened below, group 2 is enabled again and group 4 stays off.
  SetButton(false);
  const int counter = Prefs::GetInt(ProgressKeys::Mission);
  OpenIfCurrent(counter);
  // Groups already passed stay clickable, but only the current one is available.
  if (MyMissionIndex < counter) SetButton(true);
}

void EnableMissions::OpenIfCurrent(int counter) {
  if (counter != MyMissionIndex) return;
  isAvailable = true;
  SetButton(true);
  if (auto* anim = GetComponent<MissionAnim>()) anim->StartMissionAnim();
}

void EnableMissions::SetButton(bool enabled) {
  if (auto* button = GetComponent<Button>()) button->isEnabled = enabled;
}

void EnableMissions::OnClick() {
  if (!isAvailable) return;
  if (MissionHolder) MissionHolder->SetActive(false);
  if (MainEnemy) MainEnemy->SetActive(true);
  for (GameObject* ladder : Ladders)
    if (ladder) ladder->SetActive(true);
  // Hiding comes last, so an object listed in both Ladders and OtherMissions ends up hidden.
  for (GameObject* other : OtherMissions)
    if (other) other->SetActive(false);
}

}  // namespace cw
