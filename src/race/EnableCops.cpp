/*
 * Runs the police side of a race through two automatic steps and a set of messages. Awake brings
 * out the first groups and starts the delayed chatter; Update then watches the lap display and
 * changes the groups over once, with ResetIt as the latch. The third lap's set comes out only
 * through the LapTree message, which the class never sends itself. Every clip goes through Play,
 * which checks the source and the clip first.
 */
#include "race/EnableCops.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "state/GameManager.h"
#include "state/MessageNames.h"

namespace cw {

void EnableCops::Reflect(TypeBuilder<EnableCops>& t) {
  t.Field("CopCases", &EnableCops::CopCases)
      .Field("LapUI", &EnableCops::LapUI)
      .Required()
      .Field("ResetIt", &EnableCops::ResetIt)
      .Field("FirstChatter", &EnableCops::FirstChatter)
      .Field("LowRoadBlock", &EnableCops::LowRoadBlock)
      .Field("RoadBlock", &EnableCops::RoadBlock)
      .Field("SecChatter", &EnableCops::SecChatter)
      .Field("TriggerGo", &EnableCops::TriggerGo)
      .Field("Lap2Cases", &EnableCops::Lap2Cases)
      .Field("Lap2TriggerGo", &EnableCops::Lap2TriggerGo)
      .Field("Lap3Cases", &EnableCops::Lap3Cases)
      .Field("Lap3TriggerGo", &EnableCops::Lap3TriggerGo)
      .Message(msg::ResetCops, &EnableCops::ResetCops)
      .Message(msg::LapTwo, &EnableCops::LapTwo)
      .Message(msg::LapTwoReset, &EnableCops::LapTwoReset)
      .Message(msg::LapTree, &EnableCops::LapTree)
      .Message(msg::Chatter, &EnableCops::Chatter)
      .Message(msg::NewChatter, &EnableCops::NewChatter)
      .Message(msg::LowRoadBlocks, &EnableCops::LowRoadBlocks)
      .Message(msg::RequestRoadBlock, &EnableCops::RequestRoadBlock)
      .Message(msg::SecChatterCall, &EnableCops::SecChatterCall);
}

void EnableCops::Awake() {
  if (!GameManager::isCop) return;
  ActivateAll(CopCases);
  ActivateAll(TriggerGo);
  Chatter();
}

void EnableCops::Update() {
  // The text must match exactly, so "1/2" or "2/3" changes nothing. LapUI is tested before its
  // text is read, and ResetIt, set at the end, keeps the later frames that still show "2/2" from
  // repeating the change.
  if (!GameManager::isCop || ResetIt || !LapUI || LapUI->text != "2/2") return;
  ResetCops();
  NewChatter();
  LapTwo();
  ResetIt = true;
}

void EnableCops::ActivateAll(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects)
    if (object) object->SetActive(true);
}

// A group removes itself on "ResetNow"; one already gone is simply skipped.
void EnableCops::ResetAll(const std::vector<GameObject*>& groups) {
  for (GameObject* group : groups)
    if (group) group->SendMessage(msg::ResetNow);
}

void EnableCops::ResetCops() {
  ResetAll(CopCases);
}

void EnableCops::LapTwo() {
  ActivateAll(Lap2Cases);
  ActivateAll(Lap2TriggerGo);
}

void EnableCops::LapTwoReset() {
  ResetAll(Lap2Cases);
}

void EnableCops::LapTree() {
  ActivateAll(Lap3Cases);
  ActivateAll(Lap3TriggerGo);
}

void EnableCops::Chatter() {
  // The wait runs as a routine, so the caller goes on at once; two calls give two delayed clips.
  StartRoutine(ChatterLater());
}

Routine EnableCops::ChatterLater() {
  co_await WaitForSeconds{kFirstChatterDelay};
  NewChatter();
}

void EnableCops::NewChatter() {
  // Must come before the pick: with no clips the range would be 0 to 0 and there would be no
  // element to index.
  if (FirstChatter.empty()) {
    ReportMissing(*this, "FirstChatter clips for the radio chatter");
    return;
  }
  int pick = Random::Range(0, static_cast<int>(FirstChatter.size()));
  Play(FirstChatter[static_cast<std::size_t>(pick)], "FirstChatter");
}

void EnableCops::LowRoadBlocks() {
  Play(LowRoadBlock, "LowRoadBlock");
}

void EnableCops::RequestRoadBlock() {
  Play(RoadBlock, "RoadBlock");
}

void EnableCops::SecChatterCall() {
  Play(SecChatter, "SecChatter");
}

// The name in `what` serves only the reports. A missing source or an empty clip is reported and
// leaves the call silent, the clip at warning level.
void EnableCops::Play(const Asset& clip, const char* what) {
  auto* radio = GetComponent<AudioSource>();
  if (!radio) {
    ReportMissing(*this, std::string("AudioSource to play ") + what + " through");
    return;
  }
  if (clip.empty()) {
    ReportMissing(*this, std::string(what) + " clip", LogLevel::Warning);
    return;
  }
  radio->PlayOneShot(clip);
}

}  // namespace cw
