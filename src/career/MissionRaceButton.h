#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// The mission list's race control: the chosen mission has already set up the session and the
// track, so it only goes to the loading hub, which loads that track.
class MissionRaceButton : public Component {
 public:
  void OnClick();

  static void Reflect(TypeBuilder<MissionRaceButton>& t);
};

}  // namespace cw
