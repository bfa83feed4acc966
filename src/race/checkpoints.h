#pragma once

#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"

namespace cw {

class GameObject;

// One checkpoint trigger of the track's own counter: the player's car passing it in order
// moves the counter on its car (CarCheckpoint) forward.
class checkpoints : public Component {
 public:
  // The player's car, and "!GameManager" (which nothing uses). They point into the scene; the
  // engine lets go of them when what they point at is destroyed.
  static inline ProcessField<GameObject*> playerTransform{"checkpoints.playerTransform", nullptr};
  static inline ProcessField<GameObject*> GameManagerGO{"checkpoints.GameManagerGO", nullptr};

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace cw
