/*
 * Destroys the whole object it sits on when the reset message bound in Reflect reaches it.
 */
#include "race/ResetChild.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void ResetChild::Reflect(TypeBuilder<ResetChild>& t) {
  t.Message(msg::ResetNow, &ResetChild::ResetNow);
}

void ResetChild::ResetNow() {
  gameObject()->engine()->Destroy(gameObject());
}

}  // namespace cw
