/*
 * Plays a clip for each interface event, with every sound going through the one Play method.
 */
#include "settings/PlayFX.h"
#include "platform/core/GameObject.h"

#include "platform/components/AudioSource.h"
#include "state/MessageNames.h"

namespace cw {

void PlayFX::Reflect(TypeBuilder<PlayFX>& t) {
  t.Requires<AudioSource>();
  // Click and OnClick lead to the same method, so a button and another sender sound alike.
  t.Field("click", &PlayFX::click)
      .Field("buy", &PlayFX::buy)
      .Field("crash", &PlayFX::crash)
      .Message(msg::Click, &PlayFX::Click)
      .Message(msg::OnClick, &PlayFX::Click)
      .Message(msg::Buy, &PlayFX::Buy);
}

void PlayFX::Click() {
  Play(click, 1.0f);
}

void PlayFX::Buy() {
  Play(buy, 1.0f);
}

void PlayFX::Crash() {
  Play(crash, kCrashVolume);
}

void PlayFX::Play(const Asset& clip, float volume) {
  auto* source = GetComponent<AudioSource>();
  // Without an AudioSource the sound is dropped silently.
  if (!source) return;
  source->PlayOneShot(clip, volume);
}

}  // namespace cw
