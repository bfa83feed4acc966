#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "state/HandOver.h"

namespace cw {

class GameObject;

// A car holder on a track: of its race models (all inactive in the scene, indexed like the
// garage roster) it activates the one the menus chose, when it is created, so that the car
// exists before anything looks it up by tag when it starts. The player's holder takes
// PlayerIndex; the rival's (isAI) takes EnemyIndex, and activates nothing in a time trial.
class CarActivator : public Component {
 public:
  std::vector<GameObject*> Cars;
  bool isAI = false;
  static inline ProcessField<std::int32_t>& PlayerIndex = HandOver::PlayerIndex;
  static inline ProcessField<std::int32_t>& EnemyIndex = HandOver::EnemyIndex;

  void Awake() override;

  static void Reflect(TypeBuilder<CarActivator>& t);

 private:
  void Activate(std::int32_t index);
};

}  // namespace cw
