#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class AudioSource;

// The music, on the object named "Music Manager" with the music's AudioSource. The object's
// DontDestry keeps it across scene loads, so the music plays on without a gap; a scene that brings
// its own Music Manager while one is already playing drops the newcomer before it makes a
// sound. HighVol and LowVol set the loudness (menus, races).
class MusicManager : public Component {
 public:
  static constexpr float kHigh = 1.0f;
  static constexpr float kLow = 0.2f;

  void Awake() override;
  void HighVol();
  void LowVol();

  static void Reflect(TypeBuilder<MusicManager>& t);

 private:
  void SetVolume(float volume);
};

}  // namespace cw
