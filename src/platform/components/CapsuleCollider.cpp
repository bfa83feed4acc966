/*
 * Registers the capsule's fields, with isTrigger coming from the shared ReflectCollider; a
 * registered write to any of them runs Refresh to update the shape.
 */
#include "platform/components/CapsuleCollider.h"

namespace cw {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &CapsuleCollider::center, &CapsuleCollider::Refresh)
      .Field("radius", &CapsuleCollider::radius, &CapsuleCollider::Refresh)
      .Field("height", &CapsuleCollider::height, &CapsuleCollider::Refresh)
      .Field("direction", &CapsuleCollider::direction, &CapsuleCollider::Refresh);
}

}  // namespace cw
