#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// The test track's car holder: of its car models (all inactive in the scene, in the order of
// the test screen's buttons) it activates the one CarActivator.PlayerIndex names, when it is
// created, so that the car exists before anything looks it up by tag.
class FreeDriveCars : public Component {
 public:
  std::vector<GameObject*> Cars;

  void Awake() override;

  static void Reflect(TypeBuilder<FreeDriveCars>& t);
};

}  // namespace cw
