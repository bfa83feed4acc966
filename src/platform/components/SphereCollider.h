/*
 * Describes a sphere by centre and radius on top of the common Collider.
 */
#pragma once

#include "platform/components/Collider.h"

namespace cw {

class SphereCollider : public Collider {
 public:
  Vector3 center{0.0f, 0.0f, 0.0f};
  float radius = 0.5f;

  static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace cw
