#include "platform/components/SphereCollider.h"

namespace cw {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace cw
