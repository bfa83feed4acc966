/*
 * Registers the box's fields; a registered write to any of them runs Refresh.
 */
#include "platform/components/BoxCollider.h"

namespace cw {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectCollider(t);
  t.Field("center", &BoxCollider::center, &BoxCollider::Refresh)
      .Field("size", &BoxCollider::size, &BoxCollider::Refresh);
}

}  // namespace cw
