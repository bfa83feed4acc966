#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Shows a marker while the object's Animation plays a clip: the career's widgets do not follow
// their object's transform, so the current mission's loop and a rival's blink are made
// visible by the ring this turns on and off.
class PlayingMarker : public Component {
 public:
  std::string Clip;
  GameObject* Marker = nullptr;

  void Update() override;

  static void Reflect(TypeBuilder<PlayingMarker>& t);

 private:
  bool shown_ = false;
  bool known_ = false;
};

}  // namespace cw
