#pragma once

#include "platform/Component.h"

namespace cw {

class GameObject;

// One checkpoint trigger of the track's own counter: the player's car passing it in order
// moves the counter on its car (CarCheckpoint) forward.
class checkpoints : public Component {
 public:
  static inline GameObject* playerTransform = nullptr;  // the player's car
  static inline GameObject* GameManagerGO = nullptr;    // "!GameManager"; nothing uses it

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

  static void RegisterStatics();

 private:
  // The process-wide fields point into the scene; they are let go with its last checkpoint so
  // that they never outlive the objects they point at.
  static inline int live_ = 0;
};

}  // namespace cw
