/*
 * Each frame Update copies the bar's fill, decides from it whether nitro may be used, lets the
 * autopilot press the button and then drains a running boost. A press goes through OnClick, which
 * tells the car by message to start or stop and sets isBoosting to match. OnClick judges by
 * isAvailable as the last Update left it.
 */
#include "race/NosButton.h"

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "state/MessageNames.h"

namespace cw {

void NosButton::Reflect(TypeBuilder<NosButton>& t) {
  t.Requires<AudioSource>();
  t.Field("isBoosting", &NosButton::isBoosting)
      .Field("PlayerCar", &NosButton::PlayerCar)
      .Field("fillBar", &NosButton::fillBar)
      .Required()
      .Field("isAvailable", &NosButton::isAvailable)
      .Field("boostAmount", &NosButton::boostAmount)
      .Field("boostSound", &NosButton::boostSound)
      .Field("boostSoundNA", &NosButton::boostSoundNA)
      .Message(msg::OnClick, &NosButton::OnClick);
}

void NosButton::Start() {
  PlayerCar = GameObject::FindWithTag(kPlayerTag);
}

void NosButton::Update() {
  if (!fillBar) {
    ReportMissing(*this, "fillBar");
    return;
  }
  boostAmount = fillBar->fillAmount();
  isAvailable = boostAmount > kThreshold;
  // Comes after the fill is read, so a full bar passes the test in OnClick and starts draining in
  // this same frame.
  if (AutopilotWantsNitro()) OnClick();
  if (!isBoosting) return;
  fillBar->SetFillAmount(boostAmount - kDrainPerSecond * Time::deltaTime());
  // The boost stops at the threshold, not at empty: from a full bar that is (1.0 - 0.11) / 0.25,
  // about 3.56 seconds.
  if (fillBar->fillAmount() < kThreshold) {
    isAvailable = false;
    if (PlayerCar) PlayerCar->SendMessage(msg::Noboosting);
    isBoosting = false;
  }
}

// The autopilot plays the nitro as a player would: a full bar, pressed at once.
bool NosButton::AutopilotWantsNitro() const {
  return AIDriver::autopilot && !isBoosting && boostAmount >= 1.0f;
}

void NosButton::OnClick() {
  auto* audio = GetComponent<AudioSource>();
  if (!isAvailable) {
    if (audio) audio->PlayOneShot(boostSoundNA);
    return;
  }
  if (!PlayerCar) {
    Log::Error("NosButton found no car tagged Player to boost");
    return;
  }
  // Switching off by hand leaves the rest of the fill in the bar for a later boost.
  if (isBoosting) {
    if (audio) audio->Stop();
    PlayerCar->SendMessage(msg::Noboosting);
    isBoosting = false;
    return;
  }
  // The boost sound is the source's own clip rather than a one-shot, so that switching nitro
  // off can cut it.
  if (audio) {
    audio->clip = boostSound;
    audio->Play();
  }
  PlayerCar->SendMessage(msg::boosting);
  isBoosting = true;
}

}  // namespace cw
