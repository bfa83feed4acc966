#include "platform/components/Collider.h"

#include "platform/GameObject.h"
#include "platform/components/Rigidbody.h"

namespace cw {

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

}  // namespace cw
