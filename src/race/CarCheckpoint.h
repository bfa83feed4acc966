#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The track's own checkpoint counter on the player's car: which checkpoint comes next and how
// many laps have begun. Nothing in the race reads it; laps come from the tracker.
class CarCheckpoint : public Component {
 public:
  std::vector<GameObject*> checkPointArray;  // the track's checkpoints in driving order
  static inline ProcessField<std::int32_t> currentCheckpoint{"CarCheckpoint.currentCheckpoint", 0};
  static inline ProcessField<std::int32_t> currentLap{"CarCheckpoint.currentLap", 0};
  static inline ProcessField<Vector3> startPos{"CarCheckpoint.startPos", Vector3{0, 0, 0}};

  void Start() override;

  static void Reflect(TypeBuilder<CarCheckpoint>& t);
};

}  // namespace cw
