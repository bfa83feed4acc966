#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// TEMPORARY, the game's own stand-in until the quick-race screen exists: a main-menu button
// that sets up a quick race against the rival on one track ("Multiplayer": it pays the prize
// and experience on a win and leaves the career ladder alone) and goes there through the
// loading hub.
class QuickTrackButton : public Component {
 public:
  std::string LevelName;
  std::int32_t MissionReward = 250;
  std::int32_t MissionXP = 0;

  void OnClick();

  static void Reflect(TypeBuilder<QuickTrackButton>& t);
};

}  // namespace cw
