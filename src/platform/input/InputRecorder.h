#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/FrameTap.h"
#include "platform/input/InputFrame.h"

namespace cw {

class Engine;

// Keeps what the input layer delivers each frame, with the frame's real duration, from Start
// until Stop (or until it is destroyed). At most `limit` frames are kept; a race that runs
// longer keeps its first hour.
class InputRecorder : public FrameTap {
 public:
  explicit InputRecorder(std::size_t limit) : limit_(limit) {}
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  void Start(Engine& engine);
  // Lets go of the engine; the frames stay.
  void Stop();
  // Drops the frame in progress: what happens in it (the tap that ended the recording) is not
  // part of the race.
  void DropCurrentFrame();
  bool recording() const { return engine_ != nullptr; }
  const std::vector<InputFrame>& frames() const { return frames_; }
  std::vector<InputFrame> TakeFrames() { return std::move(frames_); }

  void BeforeFrame(Input& input, double* unscaledDelta) override;
  void AfterInput(Input& input, double unscaledDelta) override;

 private:
  Engine* engine_ = nullptr;
  std::size_t limit_;
  std::vector<InputFrame> frames_;
};

}  // namespace cw
