/*
 * Feeds pointer, key, text, axis and tilt commands into the engine's Input, where the game's
 * frames can pick them up. Click is the exception: it works a Button component directly, with no
 * pointer involved. Tap runs its own frames, while the others run none, so a later command must
 * step the engine before the game can react.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

bool Driver::Impl::Click(Fields& f, Answer&) {
  GameObject* object = ObjectAt(f);
  if (!object) return false;
  const std::string path = Quoted(object->path());
  if (!object->activeInHierarchy()) return Fail(path + " is inactive");
  Button* button = object->GetComponent<Button>();
  if (!button) return Fail(path + " has no Button");
  // Two separate switches block a click: the component's own enabled() and the button's isEnabled
  // flag. Each gets its own message.
  if (!button->enabled()) return Fail("the Button of " + path + " is switched off");
  if (!button->isEnabled) return Fail("the Button of " + path + " is disabled");
  if (!button->Click()) return Fail("the Button of " + path + " did not take the click");
  return true;
}

bool Driver::Impl::Tap(Fields& f, Answer&) {
  double x = 0, y = 0;
  if (!f.Get("x", &x) || !f.Get("y", &y)) return false;
  Vector2 at{static_cast<float>(x), static_cast<float>(y)};
  Input& input = engine.input();
  // Press and release each get a frame, so the game sees the pointer held in one and let go in the
  // next.
  input.SetPointer(at, true);
  if (RunFrames(1) == 0) return true;
  input.SetPointer(at, false);
  if (RunFrames(1) == 0) return true;
  // When the program installed the widget router it has run inside the release frame and
  // claimed the release; otherwise the widgets get their turn here, after the GUI's buttons.
  if (!input.releaseClaimed()) UiInput::Route(engine);
  return true;
}

bool Driver::Impl::Pointer(Fields& f, Answer&) {
  double x = 0, y = 0;
  // Left out, 'down' keeps the button as it is, so a drag is a press at one point, then x and y
  // alone, then 'down' false.
  bool down = engine.input().GetMouseButton(0);
  if (!f.Get("x", &x) || !f.Get("y", &y) || !f.Optional("down", &down)) return false;
  engine.input().SetPointer({static_cast<float>(x), static_cast<float>(y)}, down);
  return true;
}

bool Driver::Impl::Key(Fields& f, Answer&) {
  std::string name;
  if (!f.Get("name", &name)) return false;
  if (name.empty()) return Fail("field 'name' must name a key");
  if (f.Has("down")) {
    bool down = false;
    if (!f.Get("down", &down)) return false;
    engine.input().SetKey(name, down);
  } else {
    // A press and a release together: the input spreads them over the next two frames.
    engine.input().SetKey(name, true);
    engine.input().SetKey(name, false);
  }
  return true;
}

bool Driver::Impl::Type(Fields& f, Answer&) {
  std::string text;
  if (!f.Get("text", &text)) return false;
  engine.input().TypeText(text);
  return true;
}

bool Driver::Impl::Axis(Fields& f, Answer&) {
  std::string name;
  if (!f.Get("name", &name) || !f.Require("value")) return false;
  // Null hands the axis back; it is tested first because it cannot be read as a number.
  if (f.Raw("value").is_null()) {
    engine.input().ReleaseAxis(name);
    return true;
  }
  double value = 0;
  if (!f.Get("value", &value)) return false;
  engine.input().SetAxis(name, static_cast<float>(value));
  return true;
}

bool Driver::Impl::Tilt(Fields& f, Answer&) {
  double x = 0, y = 0, z = 0;
  if (!f.Get("x", &x) || !f.Get("y", &y) || !f.Get("z", &z)) return false;
  engine.input().SetAcceleration(
      {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  return true;
}

}  // namespace cw
