/*
 * Queues key, pointer and text events as they arrive and turns them, once per BeginFrame, into
 * held state plus edges that last one frame. Axes, touches, acceleration and the screen height
 * skip the queues and take effect when set. The getters work out virtual axes and buttons on
 * demand from that state. Capture copies the state out and Apply overwrites it, so a frame can be
 * swapped in after BeginFrame and before the game reads.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace cw {

namespace {
// Opposite keys cancel: Left with D gives -1 + 1 = 0, while Left with A is still -1.
float KeyAxis(const std::set<std::string>& held, const char* negA, const char* negB,
              const char* posA, const char* posB) {
  float v = 0.0f;
  if (held.count(negA) || held.count(negB)) v -= 1.0f;
  if (held.count(posA) || held.count(posB)) v += 1.0f;
  return v;
}
}  // namespace

float Input::GetAxis(const std::string& axis) const {
  // A fed axis wins over the keys even at 0, until ReleaseAxis erases it.
  auto it = axes_.find(axis);
  if (it != axes_.end()) return it->second;
  if (axis == "Horizontal") return KeyAxis(held_, "Left", "A", "Right", "D");
  if (axis == "Vertical") return KeyAxis(held_, "Down", "S", "Up", "W");
  if (axis == "Mouse X") return pointerDelta_.x * 0.1f;
  // Pointer y grows downwards, so the sign flips: a move 20 pixels up is a delta of -20 and reads
  // as +2. Unlike fed axes, this is not clamped to 1.
  if (axis == "Mouse Y") return -pointerDelta_.y * 0.1f;
  return 0.0f;
}

bool Input::GetButton(const std::string& button) const {
  if (button == "Fire1") return pointerDown_ || GetKey("Left Ctrl");
  return GetKey(button);
}

bool Input::GetButtonDown(const std::string& button) const {
  if (button == "Fire1") return pointerPressed_ || GetKeyDown("Left Ctrl");
  return GetKeyDown(button);
}

bool Input::GetButtonUp(const std::string& button) const {
  if (button == "Fire1") return pointerReleased_ || GetKeyUp("Left Ctrl");
  return GetKeyUp(button);
}

Vector3 Input::mousePosition() const {
  // Flips the origin to the bottom: at height 800, a pointer y of 100 becomes 700.
  return {pointer_.x, static_cast<float>(screenHeight_) - pointer_.y, 0.0f};
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[index];
}

void Input::SetKey(const std::string& key, bool down) {
  keyEvents_.push_back({key, down});
}

void Input::SetAxis(const std::string& axis, float value) {
  axes_[axis] = std::clamp(value, -1.0f, 1.0f);
}

void Input::ReleaseAxis(const std::string& axis) {
  axes_.erase(axis);
}

void Input::SetPointer(Vector2 position, bool down) {
  pointerEvents_.push_back({position, down});
}

void Input::SetTouches(std::vector<Touch> touches) {
  touches_ = std::move(touches);
  // Stays set even for an empty list, so BeginFrame no longer makes a touch out of the pointer.
  touchesFed_ = true;
}

void Input::BeginFrame() {
  pressed_.clear();
  released_.clear();
  // A press and a release of the same key that arrive together are spread over two frames, so
  // that a tap is seen as both a press and a release.
  std::vector<KeyEvent> later;
  for (KeyEvent& e : keyEvents_) {
    // Once one event of a key is put off, its later ones must wait too, or they would overtake it.
    // Down, up, down in one batch becomes a press, a release and a press over three frames.
    bool deferred =
        std::any_of(later.begin(), later.end(), [&](const KeyEvent& l) { return l.key == e.key; });
    bool edgeThisFrame = pressed_.count(e.key) || released_.count(e.key);
    if (deferred || edgeThisFrame) {
      later.push_back(std::move(e));
      continue;
    }
    // A repeated down for a held key, or an up for one not held, makes no edge.
    if (e.down && !held_.count(e.key)) {
      held_.insert(e.key);
      pressed_.insert(e.key);
    } else if (!e.down && held_.count(e.key)) {
      held_.erase(e.key);
      released_.insert(e.key);
    }
  }
  keyEvents_ = std::move(later);

  pointerPressed_ = false;
  pointerReleased_ = false;
  releaseClaimed_ = false;
  lastPointer_ = pointer_;
  std::size_t used = 0;
  for (; used < pointerEvents_.size(); ++used) {
    const PointerEvent& e = pointerEvents_[used];
    // Stops before a second button change in the same frame; moves that keep the button state are
    // still taken. Of down, move, up, the up waits for the next frame.
    if ((pointerPressed_ || pointerReleased_) && e.down != pointerDown_) break;
    pointer_ = e.position;
    if (e.down && !pointerDown_) {
      pointerDown_ = true;
      pointerPressed_ = true;
      pressAt_ = e.position;
    } else if (!e.down && pointerDown_) {
      pointerDown_ = false;
      pointerReleased_ = true;
    }
  }
  pointerEvents_.erase(pointerEvents_.begin(), pointerEvents_.begin() + used);
  pointerDelta_ = pointer_ - lastPointer_;

  // Without a touch screen the pointer stands in for a single finger.
  if (!touchesFed_) {
    touches_.clear();
    // The release frame still yields a touch, so that Ended is seen before the list goes empty.
    if (pointerDown_ || pointerReleased_) {
      Touch t;
      t.position = {pointer_.x, static_cast<float>(screenHeight_) - pointer_.y};
      t.deltaPosition = {pointerDelta_.x, -pointerDelta_.y};
      t.phase = pointerPressed_                                  ? Touch::Phase::Began
                : pointerReleased_                               ? Touch::Phase::Ended
                : (pointerDelta_.x != 0 || pointerDelta_.y != 0) ? Touch::Phase::Moved
                                                                 : Touch::Phase::Stationary;
      touches_.push_back(t);
    }
  }

  typed_ = std::move(pendingTyped_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  pendingTyped_.clear();
}

bool Input::ClaimRelease() {
  // The first caller in a frame wins; later ones get false until BeginFrame or Apply resets the
  // claim.
  if (!pointerReleased_ || releaseClaimed_) return false;
  releaseClaimed_ = true;
  return true;
}

InputFrame Input::Capture() const {
  InputFrame f;
  f.held = held_;
  f.pressed = pressed_;
  f.released = released_;
  f.axes = axes_;
  f.pointer = pointer_;
  f.pointerDelta = pointerDelta_;
  f.pressAt = pressAt_;
  f.pointerDown = pointerDown_;
  f.pointerPressed = pointerPressed_;
  f.pointerReleased = pointerReleased_;
  f.touches = touches_;
  f.touchesFed = touchesFed_;
  f.acceleration = acceleration_;
  f.typed = typed_;
  f.screenHeight = screenHeight_;
  return f;
}

void Input::Apply(const InputFrame& f) {
  held_ = f.held;
  pressed_ = f.pressed;
  released_ = f.released;
  axes_ = f.axes;
  pointer_ = f.pointer;
  // Derived so that pointer minus last pointer still equals the delta.
  lastPointer_ = f.pointer - f.pointerDelta;
  pointerDelta_ = f.pointerDelta;
  pressAt_ = f.pressAt;
  pointerDown_ = f.pointerDown;
  pointerPressed_ = f.pointerPressed;
  pointerReleased_ = f.pointerReleased;
  releaseClaimed_ = false;
  touches_ = f.touches;
  touchesFed_ = f.touchesFed;
  acceleration_ = f.acceleration;
  typed_ = f.typed;
  screenHeight_ = f.screenHeight;
}

}  // namespace cw
