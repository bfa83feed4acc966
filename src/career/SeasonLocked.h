#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A season button of the season overview: opens its season. The flags and the lock object are
// scene content only; every season opens.
class SeasonLocked : public Component {
 public:
  bool isSeason2 = false;
  bool isSeason3 = false;
  bool isSeason4 = false;
  bool isSeason5 = false;
  GameObject* Locked = nullptr;
  GameObject* mySeason = nullptr;
  GameObject* SeasonMain = nullptr;

  void OnClick();

  static void Reflect(TypeBuilder<SeasonLocked>& t);
};

}  // namespace cw
