#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

// The track's own checkpoint counter on the player's car: which checkpoint comes next and how
// many laps have begun. Nothing in the race reads it; laps come from the tracker.
class CarCheckpoint : public Component {
 public:
  std::vector<GameObject*> checkPointArray;  // the track's checkpoints in driving order
  static inline std::int32_t currentCheckpoint = 0;
  static inline std::int32_t currentLap = 0;
  static inline Vector3 startPos{0.0f, 0.0f, 0.0f};

  void Start() override;

  static void Reflect(TypeBuilder<CarCheckpoint>& t);
  static void RegisterStatics();
};

}  // namespace cw
