#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The blink of a rival node on the ladder map: plays its clip only once the node is the rival
// to beat.
class AnimSpeed : public Component {
 public:
  std::string Anim;
  float Speed = 1.0f;
  bool isAvailable = false;

  void StartAnim();

  static void Reflect(TypeBuilder<AnimSpeed>& t);
};

}  // namespace cw
