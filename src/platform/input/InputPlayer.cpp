#include "platform/input/InputPlayer.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cw {

InputPlayer::~InputPlayer() {
  Stop();
}

void InputPlayer::Start(Engine& engine) {
  Stop();
  next_ = 0;
  engine_ = &engine;
  live_ = engine.input().Capture();
  hasLive_ = true;
  if (frames_.empty()) {
    Stop();
    return;
  }
  engine.SetFrameTap(this);
}

void InputPlayer::Stop() {
  if (!engine_) return;
  // The player's own keys and pointer carry on from where they really stand.
  if (hasLive_) engine_->input().Apply(live_);
  if (engine_->frameTap() == this) engine_->SetFrameTap(nullptr);
  engine_ = nullptr;
}

void InputPlayer::BeforeFrame(Input& input, double* unscaledDelta) {
  if (next_ >= frames_.size()) {
    Stop();
    return;
  }
  // BeginFrame works from the live state, so live presses and releases stay right.
  input.Apply(live_);
  *unscaledDelta = frames_[next_].frameTime;
}

void InputPlayer::AfterInput(Input& input, double) {
  live_ = input.Capture();
  input.Apply(frames_[next_]);
  ++next_;
}

}  // namespace cw
