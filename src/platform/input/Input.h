#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/input/InputFrame.h"

namespace cw {

// The input state the game reads, fed by the window's events or by the driver. Events arrive
// at any time and are applied at the start of the next frame, so "pressed this frame" and
// "released this frame" hold for exactly one frame.
class Input {
 public:
  // ---- what the game reads
  bool GetKey(const std::string& key) const { return held_.count(key) > 0; }
  bool GetKeyDown(const std::string& key) const { return pressed_.count(key) > 0; }
  bool GetKeyUp(const std::string& key) const { return released_.count(key) > 0; }
  // "Horizontal", "Vertical" (from the arrow keys and WASD unless held by the driver or a
  // controller), "Mouse X", "Mouse Y" and any named axis the driver holds.
  float GetAxis(const std::string& axis) const;
  bool GetButton(const std::string& button) const;
  bool GetButtonDown(const std::string& button) const;
  bool GetButtonUp(const std::string& button) const;
  bool GetMouseButton(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerPressed_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerReleased_; }
  // Screen pixels, origin top left (the GUI's convention); mousePosition() is origin bottom
  // left, as the common engines give it.
  Vector2 pointerPosition() const { return pointer_; }
  Vector3 mousePosition() const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  Vector3 acceleration() const { return acceleration_; }
  // Characters typed this frame, for text inputs.
  const std::string& inputString() const { return typed_; }
  // How many game controllers are plugged in now; it changes as soon as one comes or goes.
  int gameControllers() const { return gameControllers_; }

  // ---- what the backends and the driver feed
  void SetKey(const std::string& key, bool down);
  void SetAxis(const std::string& axis, float value);
  void ReleaseAxis(const std::string& axis);
  void SetPointer(Vector2 position, bool down);
  void SetTouches(std::vector<Touch> touches);
  void SetAcceleration(Vector3 value) { acceleration_ = value; }
  void TypeText(const std::string& text) { pendingTyped_ += text; }
  void SetScreenHeight(int height) { screenHeight_ = height; }
  void SetGameControllers(int count) { gameControllers_ = count; }

  // Applies what arrived since the last frame; the engine calls it at each frame's start.
  void BeginFrame();
  // Whether the pointer was released this frame; a GUI button claims it so that only the
  // topmost button under the pointer sees the click.
  bool ClaimRelease();
  bool releaseClaimed() const { return releaseClaimed_; }
  Vector2 pressPosition() const { return pressAt_; }

  // ---- what a replay records and plays back
  // What this frame delivers (after BeginFrame), the frame time left for the caller.
  InputFrame Capture() const;
  // Puts a captured frame in place of what BeginFrame made of the events; events that have
  // not been applied yet stay queued.
  void Apply(const InputFrame& frame);

 private:
  struct KeyEvent {
    std::string key;
    bool down;
  };
  struct PointerEvent {
    Vector2 position;
    bool down;
  };

  std::set<std::string> held_, pressed_, released_;
  std::vector<KeyEvent> keyEvents_;
  std::map<std::string, float> axes_;
  std::vector<PointerEvent> pointerEvents_;
  Vector2 pointer_{0, 0};
  Vector2 lastPointer_{0, 0};
  Vector2 pointerDelta_{0, 0};
  Vector2 pressAt_{0, 0};
  bool pointerDown_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  bool releaseClaimed_ = false;
  std::vector<Touch> touches_;
  bool touchesFed_ = false;
  Vector3 acceleration_{0, 0, -1};
  std::string typed_;
  std::string pendingTyped_;
  int screenHeight_ = 800;
  int gameControllers_ = 0;
};

}  // namespace cw
