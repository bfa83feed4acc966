#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Sets the music's loudness for its scene when it is created: "HighVol" to the object named
// "Music Manager" in a menu (isMenu), "LowVol" elsewhere. A scene entered without the music
// (a test, a tool starting on a track) has nothing to set.
class ChangeVol : public Component {
 public:
  bool isMenu = false;
  GameObject* MusicManager = nullptr;

  void Awake() override;

  static void Reflect(TypeBuilder<ChangeVol>& t);
};

}  // namespace cw
