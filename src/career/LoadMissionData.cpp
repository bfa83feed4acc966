/*
 * Copies one rival's data into the shared detail panel when its button is clicked. OnClick
 * restarts the panel, writes the briefing and prize, then has ArmRaceButton push the race settings
 * into a component found by its registered name. SetField does each write through the reflected
 * field table, so the names used here must match those the target declares in its Reflect.
 */
#include "career/LoadMissionData.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "state/MessageNames.h"

namespace cw {

namespace {

// Writes one field of a component by name; false when it has no field of that name and kind.
template <class T>
bool SetField(Component& target, const char* name, FieldKind kind, const T& value) {
  const FieldInfo* field = target.type() ? target.type()->FindField(name) : nullptr;
  // The kind check guards the cast below, which writes through an untyped address. T must be the
  // type that belongs to the given kind.
  if (!field || field->kind != kind) return false;
  *static_cast<T*>(field->address(&target)) = value;
  // Writing through the address bypasses the component, so its change hook, where there is one, is
  // called by hand.
  if (field->changed) field->changed(&target);
  return true;
}

}  // namespace

void LoadMissionData::Reflect(TypeBuilder<LoadMissionData>& t) {
  t.Field("MissionHolder", &LoadMissionData::MissionHolder)
      .Field("RaceButton", &LoadMissionData::RaceButton)
      .Field("MyMissionText", &LoadMissionData::MyMissionText)
      .Field("MissionText", &LoadMissionData::MissionText)
      .Field("RewardsLabel", &LoadMissionData::RewardsLabel)
      .Field("RaceType", &LoadMissionData::RaceType)
      .Field("EnemyName", &LoadMissionData::EnemyName)
      .Field("MissionReward", &LoadMissionData::MissionReward)
      .Field("EnemyCarIndex", &LoadMissionData::EnemyCarIndex)
      .Field("EnemyRank", &LoadMissionData::EnemyRank)
      .Field("isBoss", &LoadMissionData::isBoss)
      .Message(msg::OnClick, &LoadMissionData::OnClick);
}

void LoadMissionData::OnClick() {
  // Off and on again, so that the panel's own activation (its slide-in) runs once more.
  if (MissionHolder) {
    // This happens before the texts are set, so the new values are written after the panel's
    // activation and not before it.
    MissionHolder->SetActive(false);
    MissionHolder->SetActive(true);
  }
  if (MissionText) MissionText->text = MyMissionText;
  if (RewardsLabel) RewardsLabel->text = std::to_string(MissionReward);
  ArmRaceButton();
}

void LoadMissionData::ArmRaceButton() {
  Component* race = RaceButton ? RaceButton->GetComponent(kRaceButtonClass) : nullptr;
  if (!race) {
    ReportMissing(*this, "RaceButton with a RaceButton component");
    return;
  }
  bool ok = SetField(*race, "RaceType", FieldKind::String, RaceType);
  // The call stands to the left of ok so that it still runs after an earlier failure. One missing
  // field therefore does not stop the others from being written, and a single error is logged at
  // the end.
  ok = SetField(*race, "EnemyName", FieldKind::String, EnemyName) && ok;
  ok = SetField<int>(*race, "MissionReward", FieldKind::Int, MissionReward) && ok;
  ok = SetField<int>(*race, "EnemyCarIndex", FieldKind::Int, EnemyCarIndex) && ok;
  ok = SetField<int>(*race, "EnemyRank", FieldKind::Int, EnemyRank) && ok;
  ok = SetField(*race, "isBoss", FieldKind::Bool, isBoss) && ok;
  if (!ok)
    Log::Error("LoadMissionData on " + gameObject()->path() +
               ": the RaceButton component lacks one of the race fields");
}

}  // namespace cw
