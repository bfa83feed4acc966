#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Plays one clip of the object's Animation at a set speed: the pulse of the group that is open.
class MissionAnim : public Component {
 public:
  std::string Anim;
  float Speed = 1.0f;

  void StartMissionAnim();

  static void Reflect(TypeBuilder<MissionAnim>& t);
};

}  // namespace cw
