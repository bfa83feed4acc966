/*
 * Registers the common collider fields first, then the sphere's own, each paired with Refresh.
 */
#include "platform/components/SphereCollider.h"

namespace cw {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &SphereCollider::center, &SphereCollider::Refresh)
      .Field("radius", &SphereCollider::radius, &SphereCollider::Refresh);
}

}  // namespace cw
