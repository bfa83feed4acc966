#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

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
