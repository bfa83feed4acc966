/*
 * Runs a checkbox that serves as a mute switch or as one of three linked quality options. OnEnable
 * takes the look from the settings in force; a click goes through Toggle, which applies the
 * change, messages the sibling options and then updates its own flags and look. UncheckOther
 * touches only flags and look, so sending it to a sibling changes no setting.
 */
#include "settings/ToggleE.h"

#include "platform/components/AudioSource.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "settings/QualityManager.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"

namespace cw {

void ToggleE::Reflect(TypeBuilder<ToggleE>& t) {
  t.Field("isMusic", &ToggleE::isMusic)
      .Field("isFX", &ToggleE::isFX)
      .Field("isHigh", &ToggleE::isHigh)
      .Field("isMedium", &ToggleE::isMedium)
      .Field("isLow", &ToggleE::isLow)
      .Field("CheckedMat", &ToggleE::CheckedMat)
      .Field("UncheckedMat", &ToggleE::UncheckedMat)
      .Field("Checked", &ToggleE::Checked)
      .Field("Unchecked", &ToggleE::Unchecked)
      .Field("High", &ToggleE::High)
      .Field("Medium", &ToggleE::Medium)
      .Field("Low", &ToggleE::Low)
      .Message(msg::OnClick, &ToggleE::Toggle)
      .Message(msg::CheckHigh, &ToggleE::CheckHigh)
      .Message(msg::CheckMedium, &ToggleE::CheckMedium)
      .Message(msg::CheckLow, &ToggleE::CheckLow)
      .Message(msg::UncheckOther, &ToggleE::UncheckOther);
}

void ToggleE::OnEnable() {
  // The scene's own flag counts only when no role flag is set; where several are set, the last one
  // tested decides.
  bool on = Checked;
  if (isMusic) on = !AudioSource::GroupMuted(QualityManager::kMusicGroup);
  if (isFX) on = !AudioSource::GroupMuted(QualityManager::kEffectsGroup);
  std::string quality = QualityManager::Current();
  if (isHigh) on = quality == ProgressKeys::High;
  if (isMedium) on = quality == ProgressKeys::Medium;
  if (isLow) on = quality == ProgressKeys::Low;
  if (on) {
    Check();
  } else {
    UncheckOther();
  }
}

void ToggleE::Toggle() {
  // OnEnable leaves exactly one of the two flags set. With neither set, a click does nothing.
  if (Checked) {
    TurnOff();
    UncheckOther();
  } else if (Unchecked) {
    TurnOn();
    Check();
  }
}

// The player turns the switch off.
void ToggleE::TurnOff() {
  if (isMusic) QualityManager::SetMusicMuted(true);
  if (isFX) QualityManager::SetEffectsMuted(true);
  // Some quality must stay chosen, so switching one off moves to another: High to Medium, Medium
  // to Low, Low to High. Clicking a checked High stores Medium, sets engine level 1 and sends
  // CheckMedium to the Medium toggle.
  if (isHigh) {
    QualityManager::Choose(ProgressKeys::Medium);
    SendTo(Medium, msg::CheckMedium);
  }
  if (isMedium) {
    QualityManager::Choose(ProgressKeys::Low);
    SendTo(Low, msg::CheckLow);
  }
  if (isLow) {
    QualityManager::Choose(ProgressKeys::High);
    SendTo(High, msg::CheckHigh);
  }
}

// The player turns the switch on.
void ToggleE::TurnOn() {
  if (isMusic) QualityManager::SetMusicMuted(false);
  if (isFX) QualityManager::SetEffectsMuted(false);
  if (isHigh) {
    QualityManager::Choose(ProgressKeys::High);
    // Both siblings are told, since this toggle does not know which of them was on.
    SendTo(Low, msg::UncheckOther);
    SendTo(Medium, msg::UncheckOther);
  }
  if (isMedium) {
    QualityManager::Choose(ProgressKeys::Medium);
    SendTo(Low, msg::UncheckOther);
    SendTo(High, msg::UncheckOther);
  }
  if (isLow) {
    QualityManager::Choose(ProgressKeys::Low);
    SendTo(Medium, msg::UncheckOther);
    SendTo(High, msg::UncheckOther);
  }
}

void ToggleE::SendTo(GameObject* target, const MessageName<void>& message) {
  if (!target) {
    // The quality was already chosen before this call, so a missing sibling costs only that
    // sibling's update.
    ReportMissing(*this, std::string("toggle to send ") + std::string(message.name()) + " to");
    return;
  }
  target->SendMessage(message);
}

void ToggleE::Check() {
  Checked = true;
  Unchecked = false;
  Wear(CheckedMat);
}

void ToggleE::UncheckOther() {
  Checked = false;
  Unchecked = true;
  Wear(UncheckedMat);
}

void ToggleE::Wear(const Asset& look) {
  // An empty look keeps the present picture, though the flags have already changed.
  if (look.empty()) return;
  if (auto* renderer = GetComponent<MeshRenderer>()) {
    if (renderer->materials.empty()) {
      renderer->materials.push_back(look);
    } else {
      // Only the first material is replaced; further ones stay.
      renderer->materials.front() = look;
    }
  }
  if (auto* image = GetComponent<Image>()) image->texture = look;
}

}  // namespace cw
