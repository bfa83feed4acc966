#pragma once

namespace cw {

class Input;

// Something that stands between the input layer and the game for a while: a replay's recorder
// reads what each frame delivers, its player replaces it. The engine holds one at a time.
class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // At the very start of a frame, before the clock moves: a player puts the recorded frame
  // time in place of the real one.
  virtual void BeforeFrame(Input& input, double* unscaledDelta) = 0;
  // After the input took what arrived since the last frame, before anything reads it.
  virtual void AfterInput(Input& input, double unscaledDelta) = 0;
};

}  // namespace cw
