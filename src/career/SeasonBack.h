#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The back button of a season panel: back to the season overview.
class SeasonBack : public Component {
 public:
  GameObject* SeasonsMain = nullptr;
  GameObject* MissionMain = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SeasonBack>& t);
};

}  // namespace cw
