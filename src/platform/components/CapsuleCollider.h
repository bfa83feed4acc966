#pragma once

#include "platform/components/Collider.h"

namespace cw {

// A capsule standing along a local axis (direction 0 = x, 1 = y, 2 = z); height counts the
// rounded ends.
class CapsuleCollider : public Collider {
 public:
  Vector3 center{0.0f, 0.0f, 0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace cw
