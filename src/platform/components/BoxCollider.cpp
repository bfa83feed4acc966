#include "platform/components/BoxCollider.h"

namespace cw {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace cw
