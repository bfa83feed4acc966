#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Animation;

// A garage button that moves the showroom camera: plays the clip `Anim` of the main camera's
// animation forwards, or, as the back step of the customisation menu (isReverse), backwards,
// only while that menu is the one open (the last "myCondition" was 1). Not the intro flight
// of a track, which is a clip of the same name on the track's intro camera.
class CamAnim : public Component {
 public:
  std::string Anim;
  bool isReverse = false;
  std::int32_t myCond = 0;

  void OnClick();
  void myCondition(int cond) { myCond = cond; }

  // The animation on the main camera's object; null, with a log line, when there is none.
  static Animation* MainCameraAnimation(const Component& asking);
  // Plays `clip` from normalised time `from` at `speed`.
  static void PlayFrom(Animation& animation, const std::string& clip, float from, float speed);

  static void Reflect(TypeBuilder<CamAnim>& t);
};

}  // namespace cw
