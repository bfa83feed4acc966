/*
 * Carries SDL's queued events into the engine's Input once per frame, and can also build SDL
 * events from a WindowEvent and queue them. Pump stores the engine first, then ages the touches,
 * sends each polled event through Handle, and finally hands over the touch list. SDL reports
 * changes only, so sticks, triggers, the pointer button and fingers are remembered in Impl between
 * pumps. The handlers that feed Input reach it through the stored engine and so may run only
 * inside Pump.
 */
#include "platform/window/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cw {

namespace {

// Stick travel below this is a thumb resting on the stick, not a steer.
constexpr float kDeadZone = 0.2f;

// The raw range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings full left to
// exactly -1.
float AxisValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Holds what must last from one pump to the next. The engine pointer is null until the first Pump;
// opening devices before that works because neither open method touches it.
struct EventPump::Impl {
  Engine* engine = nullptr;  // the one being pumped into
  bool closed = false;
  float scaleX = 1.0f, scaleY = 1.0f;
  // Keyed by instance id, which stays with a pad while it is connected, unlike its device index.
  // The map owns the handles.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  SDL_Sensor* accelerometer = nullptr;
  struct Finger {
    Touch touch;
    bool liftPending = false;  // lifted in the pump it came down in
  };
  // A lifted finger keeps its entry for one more pump, so that the game gets to see its Ended
  // phase.
  std::map<SDL_FingerID, Finger> touches;
  bool touchSeen = false;
  // Motion events are passed on with this state, so a drag keeps reading as pressed between the
  // button's down and up.
  bool pointerDown = false;
  int screenSaverState = -1;  // -1 unknown, 0 enabled, 1 kept off
  // One set of values for all open pads: whichever moved last has written them.
  float stickX = 0, stickY = 0, leftTrigger = 0, rightTrigger = 0;

  // The handles have to be closed while SDL's subsystems still run, so the owner must destroy the
  // pump before it quits them.
  ~Impl() {
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
    if (accelerometer) SDL_SensorClose(accelerometer);
  }

  Input& input() { return engine->input(); }

  // Mouse points to drawable pixels: (100, 50) at scale 2 gives (200, 100). The y axis still grows
  // downwards here, unlike in FingerPixels.
  Vector2 Pixels(float x, float y) const { return {x * scaleX, y * scaleY}; }

  // Takes a device index, not an instance id. Joysticks that SDL has no controller mapping for are
  // passed over.
  void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
      return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL also announces pads that were present at the start, so one pad can come both from
    // OpenDevices and from an event. Opening it twice only raises SDL's reference count, and this
    // close takes the extra one back.
    if (controllers.count(id)) {
      SDL_GameControllerClose(pad);
      return;
    }
    controllers[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    // A pad with a motion sensor tilts like a phone where the device has no accelerometer.
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
      Log::Info("Tilt from the game controller's motion sensor");
  }

  // Takes an instance id; one that was never opened is ignored.
  void CloseController(SDL_JoystickID id) {
    auto it = controllers.find(id);
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    // A pad pulled out mid-turn must not leave the car steering.
    stickX = stickY = leftTrigger = rightTrigger = 0;
    // With all four values at zero this releases both axes instead of leaving the last steer in
    // Input.
    FeedAxes();
  }

  // Keeps the first accelerometer that opens; one that fails leaves the pointer null and the
  // search goes on. While it is null, a pad's motion sensor supplies the tilt.
  void OpenAccelerometer() {
    if (accelerometer) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      accelerometer = SDL_SensorOpen(i);
      if (accelerometer) return;
    }
  }

  // Works out both axes afresh from the stored stick and triggers, so it can be called after any
  // one of them changes.
  void FeedAxes() {
    // The dead zone cuts without rescaling: 0.19 reads as 0, while 0.2 passes through as 0.2.
    float h = std::abs(stickX) < kDeadZone ? 0.0f : stickX;
    // SDL's stick y grows downwards; pushing the stick away is forward.
    float v = std::abs(stickY) < kDeadZone ? 0.0f : -stickY;
    // Triggers add to the stick: half forward plus a full right trigger is 0.5 + 1 = 1.5, held to
    // 1. Both triggers pressed fully cancel to 0, which releases the axis below.
    v = std::clamp(v + rightTrigger - leftTrigger, -1.0f, 1.0f);
    // At rest the axes go back to the keyboard, so arrows work with a pad plugged in.
    if (h == 0.0f) {
      input().ReleaseAxis("Horizontal");
    } else {
      input().SetAxis("Horizontal", h);
    }
    if (v == 0.0f) {
      input().ReleaseAxis("Vertical");
    } else {
      input().SetAxis("Vertical", v);
    }
  }

  // Each button SDL can name sets a key of its own, and some set a menu key too: A sets both
  // "Controller a" and "Return".
  void Button(Uint8 button, bool down) {
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (name) input().SetKey(std::string("Controller ") + name, down);
    // The menus are driven by arrows, Return and Escape; the pad drives them the same way.
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        input().SetKey("Up", down);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        input().SetKey("Down", down);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        input().SetKey("Left", down);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        input().SetKey("Right", down);
        break;
      case SDL_CONTROLLER_BUTTON_A:
        input().SetKey("Return", down);
        break;
      case SDL_CONTROLLER_BUTTON_B:
      case SDL_CONTROLLER_BUTTON_BACK:
        input().SetKey("Escape", down);
        break;
      default:
        break;
    }
  }

  void Key(const SDL_KeyboardEvent& e, bool down) {
    // Auto-repeat would read as the key being let go and pressed again.
    if (e.repeat) return;
    // Named by key code, so the name follows the keyboard layout and not the key's physical place.
    // Keys without a name are dropped.
    const char* name = SDL_GetKeyName(e.keysym.sym);
    if (!name || !*name) return;
    input().SetKey(name, down);
    // A phone's back button is the game's Escape.
    if (e.keysym.sym == SDLK_AC_BACK) input().SetKey("Escape", down);
  }

  // SDL gives fractions of the window from the top left. On a 1280 x 800 screen (0.25, 0.25)
  // becomes (320, 600), as y is flipped.
  Vector2 FingerPixels(float nx, float ny) const {
    // Touches count from the bottom left, as the game's touch code expects.
    float w = static_cast<float>(engine->screenWidth());
    float h = static_cast<float>(engine->screenHeight());
    return {nx * w, (1.0f - ny) * h};
  }

  void OnFinger(const SDL_TouchFingerEvent& e) {
    touchSeen = true;
    Vector2 at = FingerPixels(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
      Finger f;
      f.touch.fingerId = static_cast<int>(e.fingerId);
      f.touch.position = at;
      f.touch.phase = Touch::Phase::Began;
      // A finger that comes down again under the same id replaces its old entry and starts over at
      // Began.
      touches[e.fingerId] = f;
      return;
    }
    auto it = touches.find(e.fingerId);
    // A move or lift of a finger whose landing was not seen has nothing to update.
    if (it == touches.end()) return;
    Touch& t = it->second.touch;
    // Several moves can arrive in one pump, so they add up: 10 pixels and then 5 give 15.
    // BeginTouches sets the sum back to zero.
    t.deltaPosition += at - t.position;
    t.position = at;
    if (e.type == SDL_FINGERUP) {
      // A quick tap comes down and up between two frames; the game must still see it begin.
      if (t.phase == Touch::Phase::Began) {
        it->second.liftPending = true;
      } else {
        t.phase = Touch::Phase::Ended;
      }
    } else if (t.phase != Touch::Phase::Began) {
      // A finger that lands and moves in the same pump stays Began; its new position and delta are
      // still recorded.
      t.phase = Touch::Phase::Moved;
    }
  }

  // Must run before the queue is drained, or it would overwrite the phases that the new events
  // set. A quick tap is Began in its first frame with the lift pending, turns Ended here in the
  // next, and is erased in the one after.
  void BeginTouches() {
    // What ended last frame is gone; what is still down stands still until it moves.
    for (auto it = touches.begin(); it != touches.end();) {
      Touch& t = it->second.touch;
      if (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled) {
        it = touches.erase(it);
        continue;
      }
      t.deltaPosition = {0, 0};
      if (it->second.liftPending) {
        t.phase = Touch::Phase::Ended;
        it->second.liftPending = false;
      } else {
        t.phase = Touch::Phase::Stationary;
      }
      ++it;
    }
  }

  // After the first finger event the list is handed over every pump, even when empty, so that a
  // lifted touch also disappears from Input. Before that, Input's touches are left alone.
  void EndTouches() {
    if (!touchSeen) return;
    std::vector<Touch> list;
    for (const auto& [id, f] : touches) list.push_back(f.touch);
    input().SetTouches(std::move(list));
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // Never set back, so Pump returns false from this pump on.
        closed = true;
        engine->Quit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        input().TypeText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        input().SetPointer(Pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                           pointerDown);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Other buttons neither move the pointer nor change its pressed state.
        if (e.button.button != SDL_BUTTON_LEFT) break;
        pointerDown = e.type == SDL_MOUSEBUTTONDOWN;
        input().SetPointer(Pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                           pointerDown);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        OnFinger(e.tfinger);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // SDL puts a device index in this field when a pad is added, but an instance id when it is
        // removed.
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        float v = AxisValue(e.caxis.value);
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX:
            stickX = v;
            break;
          case SDL_CONTROLLER_AXIS_LEFTY:
            stickY = v;
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // A trigger rests at 0 and has no negative half, so anything below that is cut off.
            leftTrigger = std::max(v, 0.0f);
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            rightTrigger = std::max(v, 0.0f);
            break;
          default:
            // Axes that are not used, such as the right stick, leave without feeding Input again.
            return;
        }
        FeedAxes();
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_SENSORUPDATE:
        // Sensor events carry an instance id; readings from sensors other than the opened one are
        // skipped.
        if (accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer)) {
          // SDL gives m/s^2 of the force holding the device up; the game reads the pull of
          // gravity in units of g, (0, 0, -1) lying face up.
          const float* d = e.sensor.data;
          // Lying face up at rest, the sensor reads about (0, 0, 9.8), which becomes (0, 0, -1).
          input().SetAcceleration(Vector3(-d[0], -d[1], -d[2]) / SDL_STANDARD_GRAVITY);
        }
        break;
      case SDL_CONTROLLERSENSORUPDATE:
        // Listened to only without a device accelerometer, so that two sources never overwrite
        // each other's tilt.
        if (!accelerometer && e.csensor.sensor == SDL_SENSOR_ACCEL) {
          // A pad held level has its y axis up and z towards the player; read as a phone
          // lying face up, so that rolling it to the right steers right.
          const float* d = e.csensor.data;
          // A level pad reads about (0, 9.8, 0); with y and z swapped and negated that is (0, 0,
          // -1), the same as a phone lying face up.
          input().SetAcceleration(Vector3(-d[0], -d[2], -d[1]) / SDL_STANDARD_GRAVITY);
        }
        break;
      default:
        break;
    }
  }

  // Calls SDL only when the wish changes. Until the video system is up the state stays unknown, so
  // the wish is applied by a later pump.
  void KeepAwake() {
    int want = Screen::neverSleep() ? 1 : 0;
    if (want == screenSaverState || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (want) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
    screenSaverState = want;
  }
};

EventPump::EventPump() : impl_(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
EventPump::~EventPump() = default;

// A scale of zero or less counts as 1, so a bad size cannot collapse pointer positions onto one
// point.
void EventPump::SetPixelScale(float x, float y) {
  impl_->scaleX = x > 0 ? x : 1.0f;
  impl_->scaleY = y > 0 ? y : 1.0f;
}

// Looks only at subsystems that are already started; with just the event system running it opens
// nothing.
void EventPump::OpenDevices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl_->OpenController(i);
  }
  if (SDL_WasInit(SDL_INIT_SENSOR)) impl_->OpenAccelerometer();
}

// Starts the event system itself if need be, so it works before there is a window. An unknown name
// returns before anything is queued.
bool EventPump::Post(const WindowEvent& w) {
  if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("No event queue: ") + SDL_GetError());
    return false;
  }
  SDL_Event e;
  // Fields that a case below does not set must read as zero when Handle gets the event.
  SDL_zero(e);
  using T = WindowEvent::Type;
  switch (w.type) {
    case T::KeyDown:
    case T::KeyUp:
    case T::KeyRepeat: {
      SDL_Keycode key = SDL_GetKeyFromName(w.name.c_str());
      if (key == SDLK_UNKNOWN) {
        Log::Error("No key is called '" + w.name + "'");
        return false;
      }
      e.type = w.type == T::KeyUp ? SDL_KEYUP : SDL_KEYDOWN;
      e.key.state = w.type == T::KeyUp ? SDL_RELEASED : SDL_PRESSED;
      // Key drops events marked as repeats, so a posted KeyRepeat sets no key, just like a held
      // key on a real keyboard.
      e.key.repeat = w.type == T::KeyRepeat ? 1 : 0;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      break;
    }
    case T::MouseMove:
      e.type = SDL_MOUSEMOTION;
      // SDL's mouse positions are whole numbers, so a fraction is cut off: 10.9 becomes 10.
      e.motion.x = static_cast<Sint32>(w.x);
      e.motion.y = static_cast<Sint32>(w.y);
      break;
    case T::MouseDown:
    case T::MouseUp:
      e.type = w.type == T::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = w.type == T::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<Sint32>(w.x);
      e.button.y = static_cast<Sint32>(w.y);
      break;
    case T::FingerDown:
    case T::FingerMove:
    case T::FingerUp:
      e.type = w.type == T::FingerDown ? SDL_FINGERDOWN
               : w.type == T::FingerUp ? SDL_FINGERUP
                                       : SDL_FINGERMOTION;
      e.tfinger.fingerId = w.finger;
      e.tfinger.x = w.x;
      e.tfinger.y = w.y;
      break;
    case T::ControllerAxis: {
      SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(w.name.c_str());
      if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        Log::Error("No controller axis is called '" + w.name + "'");
        return false;
      }
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.axis = static_cast<Uint8>(axis);
      // The inverse of AxisValue: 0.5 becomes 16384 and reads back as about 0.50002. The clamp
      // comes first so that the result fits 16 bits.
      e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(w.value, -1.0f, 1.0f) * 32767.0f));
      break;
    }
    case T::ControllerButtonDown:
    case T::ControllerButtonUp: {
      SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(w.name.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        Log::Error("No controller button is called '" + w.name + "'");
        return false;
      }
      e.type =
          w.type == T::ControllerButtonDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = static_cast<Uint8>(button);
      e.cbutton.state = w.type == T::ControllerButtonDown ? SDL_PRESSED : SDL_RELEASED;
      break;
    }
    case T::Quit:
      e.type = SDL_QUIT;
      break;
  }
  // SDL returns 0 when an event filter swallows the event; only a negative result counts as a
  // failure here.
  if (SDL_PushEvent(&e) < 0) {
    Log::Error(std::string("The event could not be queued: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool EventPump::Pump(Engine& engine) {
  // Set before anything else, since the handlers reach Input through it.
  impl_->engine = &engine;
  impl_->BeginTouches();
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->Handle(e);
  // Pads opened before the first pump (OpenDevices) count as well as those plugged in since.
  engine.input().SetGameControllers(static_cast<int>(impl_->controllers.size()));
  // Only after the queue is empty, so the game gets one list with the whole frame's finger events
  // in it.
  impl_->EndTouches();
  impl_->KeepAwake();
  return !impl_->closed;
}

}  // namespace cw
