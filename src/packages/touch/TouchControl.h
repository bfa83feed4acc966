#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/input/Input.h"
#include "platform/ui/Widget.h"

namespace cw {

class Engine;

// A finger on the screen this frame, in the widgets' pixels (origin top left, y down).
struct Finger {
  int id = 0;
  Vector2 position;
  Touch::Phase phase = Touch::Phase::Began;
};

// The fingers the engine's input holds this frame: the touch screen's, or the pointer standing
// in for one finger where there is no touch screen.
std::vector<Finger> FingersOf(Engine& engine);

// What the on-screen controls share: a control is held by one finger, the first that comes
// down on it, for as long as that finger stays down, wherever it moves; other fingers are
// free for other controls at the same time. Not registered itself; each control registers
// its own fields and the layout's.
class TouchControl : public Widget {
 public:
  bool held() const { return finger_ >= 0; }
  int heldBy() const { return finger_; }  // the finger's id, -1 when free

  void Update() override;
  void OnDisable() override;

 protected:
  // Whether a finger coming down at `point` takes the control (inside its rectangle unless a
  // control says otherwise).
  virtual bool Catches(Vector2 point, const Rect& screen) const { return screen.Contains(point); }
  virtual void Pressed(Vector2 point, const Rect& screen) { Dragged(point, screen); }
  virtual void Dragged(Vector2 point, const Rect& screen) {
    (void)point;
    (void)screen;
  }
  virtual void Released() {}
  // Every frame the control is not held, with the real frame time (the controls answer the
  // hand, not the game clock).
  virtual void Idle(float seconds) { (void)seconds; }

 private:
  void LetGo();

  int finger_ = -1;
};

}  // namespace cw
