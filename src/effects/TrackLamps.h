#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// Brings a track's street lamps to life without the track knowing: when the scene starts, every
// light on an object named `lampName` (the heads the track builder puts on its poles) breathes
// softly, and every `sputterEvery`-th one sputters instead, from the brightness it was built with.
class TrackLamps : public Component {
 public:
  std::string lampName = "Head";
  int sputterEvery = 4;  // 0: none sputters
  int breathing = 0;     // lamps found, for the scene's tests and the driver
  int sputtering = 0;
  void Start() override;
  static void Reflect(TypeBuilder<TrackLamps>& t);
};

}  // namespace cw
