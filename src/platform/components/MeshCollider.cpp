#include "platform/components/MeshCollider.h"

namespace cw {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  ReflectCollider(t);
  t.Field("mesh", &MeshCollider::mesh);
}

}  // namespace cw
