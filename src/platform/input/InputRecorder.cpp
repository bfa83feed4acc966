/*
 * Records by registering as the engine's frame tap and copying the input state after each frame's
 * input step.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cw {

InputRecorder::~InputRecorder() {
  Stop();
}

void InputRecorder::Start(Engine& engine) {
  Stop();
  frames_.clear();
  engine_ = &engine;
  engine.SetFrameTap(this);
}

void InputRecorder::Stop() {
  // Clears the tap only while it is still this recorder, so another tap is left in place.
  if (engine_ && engine_->frameTap() == this) engine_->SetFrameTap(nullptr);
  engine_ = nullptr;
}

void InputRecorder::DropCurrentFrame() {
  if (!frames_.empty()) frames_.pop_back();
}

void InputRecorder::BeforeFrame(Input&, double*) {}

void InputRecorder::AfterInput(Input& input, double unscaledDelta) {
  // At the limit newer frames are dropped.
  if (frames_.size() >= limit_) return;
  InputFrame frame = input.Capture();
  frame.frameTime = unscaledDelta;
  frames_.push_back(std::move(frame));
}

}  // namespace cw
