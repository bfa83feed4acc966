#pragma once

#include <memory>
#include <string>

namespace cw {

class Engine;

// An event put on SDL's queue as a device would, for tests and tools that play input into
// the window; the pump cannot tell it from a real one.
struct WindowEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    KeyRepeat,  // a key held long enough for the system to repeat it
    MouseMove,
    MouseDown,  // the left button
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    ControllerAxis,
    ControllerButtonDown,
    ControllerButtonUp,
    Quit,
  };
  Type type = Type::KeyDown;
  std::string name;    // a key ("Escape", "AC Back"), or a controller axis or button ("leftx", "a")
  float x = 0, y = 0;  // mouse: window points; finger: 0..1 of the window from the top left
  int finger = 0;
  float value = 0;  // controller axis, -1..1 (triggers 0..1)
};

// Turns SDL's events into what cw::Input offers the game: keys by their SDL names, the left
// mouse button as the pointer, fingers as touches, a game controller as axes and keys, the
// accelerometer as acceleration, and the window closing as a quit. Works with only SDL's
// event system started, so it can be fed synthetic events.
class EventPump {
 public:
  EventPump();
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Window coordinates times these give drawable pixels (2 on a high-density screen).
  void SetPixelScale(float x, float y);
  // Opens the controllers and the accelerometer that are already there; new ones are opened
  // as they arrive.
  void OpenDevices();
  // Queues the event; false (logged) when it names no key, axis or button SDL knows.
  static bool Post(const WindowEvent& event);

  // Drains the queue into the engine's input. Call between frames. False once the player has
  // closed the window (the engine is asked to quit too).
  bool Pump(Engine& engine);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
