#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Restarts the career panels in use whenever the screen is shown, so that lock states,
// checkmarks and the current mission's choice are read again after a race.
class MissionManager : public Component {
 public:
  std::vector<GameObject*> MissionInUse;

  void OnEnable() override;

  static void Reflect(TypeBuilder<MissionManager>& t);
};

}  // namespace cw
