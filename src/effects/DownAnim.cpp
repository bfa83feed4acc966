/*
 * Answers the GoDown and GoUp messages by playing one clip each through PlayClip. It keeps no
 * record of where the bar stands, so a repeated message requests the same clip again.
 */
#include "effects/DownAnim.h"

#include "platform/components/Animation.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void DownAnim::Reflect(TypeBuilder<DownAnim>& t) {
  t.Requires<Animation>();
  t.Message(msg::GoDown, &DownAnim::GoDown).Message(msg::GoUp, &DownAnim::GoUp);
}

void DownAnim::GoDown() {
  PlayClip("BottomBarDown");
}

void DownAnim::GoUp() {
  PlayClip("BottomBar");
}

void DownAnim::PlayClip(const char* name) {
  auto* animation = GetComponent<Animation>();
  if (!animation) return;
  animation->Play(name);
}

}  // namespace cw
