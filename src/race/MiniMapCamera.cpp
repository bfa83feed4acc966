#include "race/MiniMapCamera.h"

#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace cw {

void MiniMapCamera::Reflect(TypeBuilder<MiniMapCamera>& t) {
  t.Field("Player", &MiniMapCamera::Player).Field("turnWithPlayer", &MiniMapCamera::turnWithPlayer);
}

void MiniMapCamera::Awake() {
  Player = GameObject::FindWithTag(kPlayerTag);
}

// After the cars moved and every Update ran, so the map shows the car where it is drawn.
void MiniMapCamera::LateUpdate() {
  // A car activated after the camera was created is found on the next frame.
  if (!Player) Player = GameObject::FindWithTag(kPlayerTag);
  if (!Player) {
    if (!reported_)
      Log::Error("MiniMapCamera on " + gameObject()->path() + ": no object tagged Player");
    reported_ = true;
    return;
  }
  Transform& t = *transform();
  Vector3 car = Player->transform().position();
  Vector3 at = t.position();
  t.SetPosition({car.x, at.y, car.z});
  // Straight down first, then about the vertical by the car's heading: the top of the picture
  // is where the car is going.
  if (turnWithPlayer)
    t.SetRotation(math::Euler({90.0f, Player->transform().eulerAngles().y, 0.0f}));
}

}  // namespace cw
