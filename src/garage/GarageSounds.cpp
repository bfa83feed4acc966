/*
 * Plays the click or the purchase clip when the matching message reaches its object.
 */
#include "garage/GarageSounds.h"

#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void GarageSounds::Reflect(TypeBuilder<GarageSounds>& t) {
  t.Field("ClickClip", &GarageSounds::ClickClip)
      .Field("BuyClip", &GarageSounds::BuyClip)
      .Message(msg::Click, &GarageSounds::Click)
      .Message(msg::Buy, &GarageSounds::Buy);
}

void GarageSounds::Play(const Asset& clip) {
  // The source is looked up at each play, and without one the sound is dropped with a warning.
  if (auto* source = GetComponent<AudioSource>())
    source->PlayOneShot(clip);
  else
    ReportMissing(*this, "AudioSource to play on", LogLevel::Warning);
}

}  // namespace cw
