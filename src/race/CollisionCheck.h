#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

struct Collision;

// Reports a touch with a car tagged "Enemy": "Collided" goes to the root object of what was
// touched. Nothing in the game answers it, so each such touch leaves one line in the log.
class CollisionCheck : public Component {
 public:
  void OnCollisionEnter(Collision& collision) override;

  static void Reflect(TypeBuilder<CollisionCheck>& t);
};

}  // namespace cw
