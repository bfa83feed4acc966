/*
 * Runs the figure as a chain of routines, each waiting out the clip it started. Enabling starts
 * AnimateNow, which walks, roars and idles once; then Roar starts Idle, and Idle sends the message
 * that starts Roar again.
 */
#include "effects/TRex.h"

#include "platform/base/Random.h"
#include "platform/components/Animation.h"
#include "platform/components/AudioSource.h"
#include "platform/core/GameObject.h"
#include "state/MessageNames.h"

namespace cw {

void TRex::Reflect(TypeBuilder<TRex>& t) {
  t.Field("WayAnim", &TRex::WayAnim)
      .Field("t_Rex", &TRex::t_Rex)
      .Field("idleAnim", &TRex::idleAnim)
      .Field("RoarAudio", &TRex::RoarAudio)
      .Message(msg::Roar, &TRex::Roar)
      .Method("AnimateNow", &TRex::AnimateNow)
      .Method("Idle", &TRex::Idle);
}

void TRex::OnEnable() {
  StartRoutine(AnimateNow());
}

// Looked up afresh on each call; a null answer has already been reported, so callers just skip the
// figure.
Animation* TRex::Figure() {
  if (!t_Rex) {
    ReportMissing(*this, "t_Rex");
    return nullptr;
  }
  auto* animation = t_Rex->GetComponent<Animation>();
  if (!animation) ReportMissing(*this, "Animation on its figure");
  return animation;
}

void TRex::RoarSound() {
  if (RoarAudio.empty()) return;
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    ReportMissing(*this, "AudioSource", LogLevel::Warning);
    return;
  }
  int pick = Random::Range(0, static_cast<int>(RoarAudio.size()));
  source->PlayOneShot(RoarAudio[static_cast<std::size_t>(pick)]);
}

float TRex::FadeTo(const std::string& clip, bool loop) {
  Animation* figure = Figure();
  if (!figure) return 0.0f;
  AnimationState* state = figure->State(clip);
  // Only a looping request touches the wrap mode; otherwise the clip keeps the one it has.
  if (state && loop) state->wrapMode = WrapMode::Loop;
  figure->CrossFade(clip);
  return state ? state->length() : 0.0f;
}

Routine TRex::AnimateNow() {
  float way = 0.0f;
  // The path clip plays on this object, while the walk plays on t_Rex. With no path clip, way
  // stays 0 and the roar follows without a walking wait.
  if (auto* path = GetComponent<Animation>()) {
    path->Play(WayAnim);
    if (AnimationState* state = path->State(WayAnim)) way = state->length();
  } else {
    ReportMissing(*this, "Animation for its path");
  }
  if (Animation* figure = Figure()) {
    if (AnimationState* walk = figure->State("moveF")) walk->wrapMode = WrapMode::Loop;
    figure->Play("moveF");
  }
  co_await WaitForSeconds{way};
  RoarSound();
  float vocal = FadeTo("vocal1", false);
  co_await WaitForSeconds{vocal};
  float idle = FadeTo("Idle", true);
  // The idle clip loops, so this wait of one length sets when the next roar cuts in.
  co_await WaitForSeconds{idle};
  StartRoutine(Roar());
}

Routine TRex::Roar() {
  RoarSound();
  float vocal = FadeTo("vocal1", false);
  co_await WaitForSeconds{vocal};
  StartRoutine(Idle());
}

Routine TRex::Idle() {
  float length = 0.0f;
  // With no idle clips the length stays 0 and the next roar is asked for without an idle wait.
  if (!idleAnim.empty()) {
    int pick = Random::Range(0, static_cast<int>(idleAnim.size()));
    length = FadeTo(idleAnim[static_cast<std::size_t>(pick)], false);
  }
  co_await WaitForSeconds{length};
  gameObject()->SendMessage(msg::Roar);
}

}  // namespace cw
