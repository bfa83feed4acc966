#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The minimap's camera: hangs above the player's car at the height the scene gives it and
// looks straight down. With turnWithPlayer (the game's choice) the map turns so that the car's
// heading is up, as on the radar; without it the camera keeps the rotation the scene gave it.
class MiniMapCamera : public Component {
 public:
  GameObject* Player = nullptr;  // the player's car; looked up when the camera is created
  bool turnWithPlayer = true;

  void Awake() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<MiniMapCamera>& t);

 private:
  bool reported_ = false;
};

}  // namespace cw
