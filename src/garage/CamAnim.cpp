/*
 * Plays a clip of the main camera's animation on a click. OnClick checks the last condition
 * received, looks the animation up and hands it to PlayFrom with a start and a speed.
 */
#include "garage/CamAnim.h"

#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

namespace {
constexpr int kCustomMenu = 1;
}

void CamAnim::Reflect(TypeBuilder<CamAnim>& t) {
  t.Field("Anim", &CamAnim::Anim)
      .Field("isReverse", &CamAnim::isReverse)
      .Field("myCond", &CamAnim::myCond)
      .Message(msg::OnClick, &CamAnim::OnClick)
      .Message(msg::myCondition, &CamAnim::myCondition);
}

Animation* CamAnim::MainCameraAnimation(const Component& asking) {
  Camera* camera = Camera::main();
  Animation* animation = camera ? camera->GetComponent<Animation>() : nullptr;
  if (!animation) ReportMissing(asking, "an Animation on the main camera");
  return animation;
}

// Start and speed are set before each Play, since a reverse run leaves its speed on the state: 0
// and 1 run forwards, 1 and -1 from the end back. An unknown clip does nothing.
void CamAnim::PlayFrom(Animation& animation, const std::string& clip, float from, float speed) {
  AnimationState* state = animation.State(clip);
  if (!state) return;
  state->SetNormalizedTime(from);
  state->speed = speed;
  animation.Play(clip);
}

void CamAnim::OnClick() {
  // Only a reverse button looks at myCond.
  if (isReverse && myCond != kCustomMenu) return;
  Animation* animation = MainCameraAnimation(*this);
  if (!animation) return;
  if (isReverse)
    PlayFrom(*animation, Anim, 1.0f, -1.0f);
  else
    PlayFrom(*animation, Anim, 0.0f, 1.0f);
}

}  // namespace cw
