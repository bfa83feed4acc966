#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Shows where the waypoints of a track lie: a sphere of radius 1 at its object and at every
// object below it, while `visible` is on (its key or the driver switches it). The spheres live
// under an object of their own at the scene root, so that nothing below the waypoints changes.
class DrawWaypointGizmos_Script : public Component {
 public:
  bool visible = false;
  std::string toggleKey = "F3";
  GameObject* gizmos = nullptr;  // made the first time they are shown

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<DrawWaypointGizmos_Script>& t);

 private:
  void Place();
};

}  // namespace cw
