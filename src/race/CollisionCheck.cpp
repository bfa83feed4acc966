/*
 * Filters contacts by tag and passes the matching ones on as a message.
 */
#include "race/CollisionCheck.h"

#include "platform/components/Collider.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void CollisionCheck::Reflect(TypeBuilder<CollisionCheck>& t) {
  (void)t;
}

void CollisionCheck::OnCollisionEnter(Collision& collision) {
  // The tag is tested on the very object touched, not on its root, so an untagged child collider
  // reports nothing.
  GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
  if (!other || !other->CompareTag("Enemy")) return;
  other->root()->SendMessage(msg::Collided);
}

}  // namespace cw
