#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The interface sounds, played as one-shots on the AudioSource of its object, so that a
// sound still playing is never cut off by the next: Click and Buy at full volume, Crash at
// 0.3. A button on the same object clicks too (its OnClick plays `click`).
class PlayFX : public Component {
 public:
  static constexpr float kCrashVolume = 0.3f;

  Asset click;
  Asset buy;
  Asset crash;

  void Click();
  void Buy();
  void Crash();

  static void Reflect(TypeBuilder<PlayFX>& t);

 private:
  void Play(const Asset& clip, float volume);
};

}  // namespace cw
