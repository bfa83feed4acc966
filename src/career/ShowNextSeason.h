#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The button of a season's reward panel that goes on to the next season.
class ShowNextSeason : public Component {
 public:
  GameObject* MySeason = nullptr;
  GameObject* NextSeason = nullptr;
  GameObject* ShowReward = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<ShowNextSeason>& t);
};

}  // namespace cw
