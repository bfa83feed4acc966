#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/FrameTap.h"
#include "platform/input/InputFrame.h"

namespace cw {

class Engine;

// Plays recorded frames back: each frame the game reads the recorded input and runs the
// recorded frame time, whatever the keyboard, the pointer or the clock did. What the player
// really did meanwhile is kept apart (`live()`), for a camera that looks around the replay.
// After the last frame the input is the live one again and the player lets go of the engine.
class InputPlayer : public FrameTap {
 public:
  explicit InputPlayer(std::vector<InputFrame> frames) : frames_(std::move(frames)) {}
  ~InputPlayer() override;
  InputPlayer(const InputPlayer&) = delete;
  InputPlayer& operator=(const InputPlayer&) = delete;

  void Start(Engine& engine);
  void Stop();
  bool playing() const { return engine_ != nullptr; }
  std::size_t played() const { return next_; }
  std::size_t length() const { return frames_.size(); }
  // The real input of this frame, as BeginFrame made it of the player's own events.
  const InputFrame& live() const { return live_; }

  void BeforeFrame(Input& input, double* unscaledDelta) override;
  void AfterInput(Input& input, double unscaledDelta) override;

 private:
  Engine* engine_ = nullptr;
  std::vector<InputFrame> frames_;
  std::size_t next_ = 0;
  InputFrame live_;
  bool hasLive_ = false;
};

}  // namespace cw
