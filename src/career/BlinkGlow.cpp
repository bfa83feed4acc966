/*
 * Decides from the saved win records and mission counter which ladder node is lit. Enabling a node
 * starts CheckAvailable, which either lights it, retires it or leaves it dark. A beaten node that
 * is no boss messages NextEnemy, whose StartBlink runs the same check, so the light passes along
 * beaten nodes until it meets an unbeaten one.
 */
#include "career/BlinkGlow.h"

#include "career/AnimSpeed.h"
#include "platform/components/Animation.h"
#include "platform/components/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void BlinkGlow::Reflect(TypeBuilder<BlinkGlow>& t) {
  t.Requires<AnimSpeed>();
  t.Field("EnemyName", &BlinkGlow::EnemyName)
      .Field("NextEnemy", &BlinkGlow::NextEnemy)
      .Field("isAvailable", &BlinkGlow::isAvailable)
      .Field("isBoss", &BlinkGlow::isBoss)
      .Field("EnemyObj", &BlinkGlow::EnemyObj)
      .Field("NextMissionID", &BlinkGlow::NextMissionID)
      .Field("MyMissionIndex", &BlinkGlow::MyMissionIndex)
      .Field("isFirst", &BlinkGlow::isFirst)
      .Message(msg::StartBlink, &BlinkGlow::StartBlink);
}

void BlinkGlow::OnEnable() {
  // The button stays off until CheckAvailable finds the node beaten or lit.
  SetButton(false);
  if (!Prefs::HasKey(ProgressKeys::Mission)) Prefs::SetInt(ProgressKeys::Mission, 0);
  StartRoutine(CheckAvailable());
}

bool BlinkGlow::Beaten() const {
  return Prefs::GetString(ProgressKeys::WinRecord(EnemyName)) == ProgressKeys::Win;
}

Routine BlinkGlow::CheckAvailable() {
  if (Beaten()) {
    isAvailable = false;
    if (!isBoss) {
      if (NextEnemy)
        NextEnemy->SendMessage(msg::StartBlink);
      else
        ReportMissing(*this, "NextEnemy to hand the light to");
    }
    StartRoutine(StopBlink());
    SetButton(true);
  } else if (isFirst && Prefs::GetInt(ProgressKeys::Mission) == MyMissionIndex) {
    // Only a group's first node lights from the counter; the others wait for the StartBlink
    // message.
    SetButton(true);
    isAvailable = true;
    MarkFigure();
  }
  // A beaten boss opens its next group on every visit, whatever the finish did to the counter.
  if (isBoss && Beaten()) {
    Prefs::SetInt(ProgressKeys::Mission, NextMissionID);
    StartRoutine(StopBlink());
  }
  // Beaten nodes leave here too, as isAvailable was cleared above.
  if (!isAvailable) co_return;
  SetButton(true);
  if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(true);
  co_await WaitForSeconds{kBlinkDelay};
  Blink();
}

Routine BlinkGlow::StartBlink() {
  isAvailable = true;
  SetButton(true);
  co_await WaitForSeconds{kBlinkDelay};
  Blink();
  MarkFigure();
  // Checks again because this rival may already be beaten: the check then clears the light, passes
  // it on and stops the blink started here.
  StartRoutine(CheckAvailable());
}

Routine BlinkGlow::StopBlink() {
  co_await WaitForSeconds{kBlinkDelay};
  if (auto* animation = GetComponent<Animation>()) animation->Stop();
}

void BlinkGlow::Blink() {
  auto* blink = GetComponent<AnimSpeed>();
  if (!blink) return;
  // StartAnim returns without playing unless this flag is set first.
  blink->isAvailable = true;
  blink->StartAnim();
}

void BlinkGlow::MarkFigure() {
  if (!EnemyObj) return;
  // The figure takes the tag and the rival's name, so both can identify it in the scene.
  EnemyObj->SetTag(kAvailableTag);
  EnemyObj->SetName(EnemyName);
}

void BlinkGlow::SetButton(bool enabled) {
  if (auto* button = GetComponent<Button>()) button->isEnabled = enabled;
}

}  // namespace cw
