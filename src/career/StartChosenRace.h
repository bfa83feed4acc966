#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The race button that a track toggle or the versus panel reveals: goes through the loading
// scene to the track already chosen, leaving every session and hand-over field as it is.
class StartChosenRace : public Component {
 public:
  void OnClick();

  static void Reflect(TypeBuilder<StartChosenRace>& t);
};

}  // namespace cw
