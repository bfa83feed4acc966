#pragma once

#include "platform/components/Collider.h"

namespace cw {

// A box around `center`, `size` long on each local axis.
class BoxCollider : public Collider {
 public:
  Vector3 center{0.0f, 0.0f, 0.0f};
  Vector3 size{1.0f, 1.0f, 1.0f};

  static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace cw
