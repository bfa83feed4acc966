/*
 * Lets a script play and inspect the running game through lines of JSON, one command in and one
 * answer out. Run reads a line and hands it to Handle; Execute parses it, finds the command in a
 * table, checks its field names and calls the handler, which reads arguments through Fields and
 * fills the answer. A fault goes into the error string that Impl and Fields share, the handler
 * returns false, and Execute answers with that text. The load, step, advance, until and tap
 * commands run frames; the other handlers call none of the frame helpers. Handle commits the
 * settings store after each command.
 */
#include "platform/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/FieldJson.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/StaticFields.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/components/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace cw {

using json = nlohmann::json;
// Answers keep their keys in the order written, so "ok" always leads the line.
using Answer = nlohmann::ordered_json;

namespace {

// Seconds: the wait of 'until' when no timeout is given, and in 'advance' the length of a stall
// that counts as a stopped clock.
constexpr double kDefaultTimeout = 30.0;
constexpr int kMaxScreenSide = 16384;

std::string Quoted(std::string_view text) {
  // Appended rather than concatenated: GCC 12 at -O3 sees a false overlap in "'" + text.
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('\'');
  out.append(text);
  out.push_back('\'');
  return out;
}

bool IsBlank(const std::string& line) {
  // An empty line counts as blank too, since all_of holds for an empty range; Run relies on this
  // before it calls line.back().
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// ------------------------------------------------------------------ a command's fields

// Reads one command's fields; the first fault names the field, and the command stops there.
class Fields {
 public:
  // Keeps a reference to the command and a pointer to the caller's error string, so both must
  // outlive this object.
  Fields(const json& command, std::string* error) : c_(command), error_(error) {}

  bool Has(const char* key) const { return c_.contains(key); }
  const json& Raw(const char* key) const { return c_.at(key); }

  // Checks presence, not type: a field given as null passes. Handlers use this alone where null or
  // a value of varying type has a meaning.
  bool Require(const char* key) {
    return Has(key) || Fail(std::string("missing field ") + Quoted(key));
  }
  template <class T>
  bool Get(const char* key, T* out) {
    return Require(key) && Read(key, out);
  }
  // Leaves `out` as it was when the field is absent.
  template <class T>
  bool Optional(const char* key, T* out) {
    // A field that is present but null is not absent: it goes to Read and fails there.
    return !Has(key) || Read(key, out);
  }

  bool Fail(const std::string& why) {
    *error_ = why;
    return false;
  }

 private:
  bool Wrong(const char* key, const char* expected) {
    return Fail(std::string("field ") + Quoted(key) + " must be " + expected);
  }
  bool Read(const char* key, std::string* out) {
    const json& v = c_.at(key);
    if (!v.is_string()) return Wrong(key, "a string");
    *out = v.get<std::string>();
    return true;
  }
  bool Read(const char* key, bool* out) {
    const json& v = c_.at(key);
    if (!v.is_boolean()) return Wrong(key, "true or false");
    *out = v.get<bool>();
    return true;
  }
  bool Read(const char* key, double* out) {
    const json& v = c_.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) return Wrong(key, "a number");
    *out = v.get<double>();
    return true;
  }
  // Whole numbers only; 3.0 is taken, as some writers give every number a fraction.
  bool Read(const char* key, int* out) {
    const json& v = c_.at(key);
    // 0.5 stands for anything that is not a number, so the whole-number test below refuses it:
    // floor(0.5) is 0, not 0.5.
    double d = v.is_number() ? v.get<double>() : 0.5;
    // Integers are range-checked as 64-bit values before the narrowing cast; 3000000000 is refused
    // here instead of wrapping.
    if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return Wrong(key, "a whole number in the range of an int");
      *out = static_cast<int>(i);
      return true;
    }
    // Covers numbers written with a fraction or exponent: 3.0 passes because it equals its floor,
    // 2.5 does not. The range test must come before the cast, which is undefined for a double
    // outside int.
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > std::numeric_limits<int>::max())
      return Wrong(key, "a whole number");
    *out = static_cast<int>(d);
    return true;
  }

  const json& c_;
  std::string* error_;
};

// ------------------------------------------------------------------ transform as fields

// The transform is not in an object's component list, but scripts read and move it like any
// component: "Transform" offers these fields, world values computed on the way through.
template <class T>
FieldInfo Stored(const std::string& name, FieldKind kind, T Transform::*member) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  // Gives the member's own address, so a write through it changes the transform directly and no
  // change callback is set.
  f.address = [member](void* owner) -> void* { return &(static_cast<Transform*>(owner)->*member); };
  return f;
}

template <class T>
FieldInfo Computed(const std::string& name, FieldKind kind, T (Transform::*get)() const,
                   void (Transform::*set)(T)) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  // One buffer per field, kept alive by both lambdas and shared by the transforms the field is
  // used on. address fills it from the getter and changed passes it to the setter, so a write has
  // to go address, store, changed, on the same owner and with no other access to that field in
  // between; otherwise the setter gets another value.
  auto shadow = std::make_shared<T>();
  f.address = [shadow, get](void* owner) -> void* {
    *shadow = (static_cast<Transform*>(owner)->*get)();
    return shadow.get();
  };
  f.changed = [shadow, set](void* owner) { (static_cast<Transform*>(owner)->*set)(*shadow); };
  return f;
}

const std::vector<FieldInfo>& TransformFields() {
  // Built on the first call and kept for the process, so pointers into it stay valid; 'until'
  // holds one across frames.
  static const std::vector<FieldInfo> fields = {
      Stored("localPosition", FieldKind::Vector3, &Transform::localPosition),
      Stored("localRotation", FieldKind::Quaternion, &Transform::localRotation),
      Stored("localScale", FieldKind::Vector3, &Transform::localScale),
      Computed("position", FieldKind::Vector3, &Transform::position, &Transform::SetPosition),
      Computed("rotation", FieldKind::Quaternion, &Transform::rotation, &Transform::SetRotation),
      Computed("eulerAngles", FieldKind::Vector3, &Transform::eulerAngles,
               &Transform::SetEulerAngles),
      Computed("localEulerAngles", FieldKind::Vector3, &Transform::localEulerAngles,
               &Transform::SetLocalEulerAngles),
  };
  return fields;
}

const FieldInfo* FindTransformField(std::string_view name) {
  for (const FieldInfo& f : TransformFields())
    if (f.name == name) return &f;
  return nullptr;
}

// The field's description by type and field name, before any object is at hand.
const FieldInfo* DescribeField(const std::string& type, const std::string& field,
                               std::string* error) {
  // The three ways to fail have their own text: no such Transform field, no such component type,
  // no such field on that type. The Transform case returns before the registry is asked.
  if (type == "Transform") {
    if (const FieldInfo* f = FindTransformField(field)) return f;
    *error = "Transform has no field " + Quoted(field);
    return nullptr;
  }
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) {
    *error = "no component type " + Quoted(type);
    return nullptr;
  }
  if (const FieldInfo* f = info->FindField(field)) return f;
  *error = type + " has no field " + Quoted(field);
  return nullptr;
}

// Where the field's value lives on this object; nullptr when the object lacks the component.
void* OwnerOn(GameObject& object, const std::string& type) {
  // The caller gets a Transform pointer or a Component pointer as void*. The Transform field
  // lambdas above cast theirs back to Transform, so a Transform field must not be paired with
  // another owner.
  if (type == "Transform") return &object.transform();
  Component* c = object.GetComponent(type);
  return c ? static_cast<void*>(c) : nullptr;
}

const char* KindName(SettingsStore::Kind kind) {
  switch (kind) {
    case SettingsStore::Kind::Int:
      return "int";
    case SettingsStore::Kind::Float:
      return "float";
    case SettingsStore::Kind::String:
      return "string";
  }
  return "int";
}

bool ParseKind(const std::string& name, SettingsStore::Kind* kind) {
  for (auto k : {SettingsStore::Kind::Int, SettingsStore::Kind::Float, SettingsStore::Kind::String})
    if (name == KindName(k)) {
      *kind = k;
      return true;
    }
  return false;
}

const char* DrawKindName(GuiDraw::Kind kind) {
  switch (kind) {
    case GuiDraw::Kind::Texture:
      return "texture";
    case GuiDraw::Kind::Label:
      return "label";
    case GuiDraw::Kind::Button:
      return "button";
    case GuiDraw::Kind::Box:
      return "box";
  }
  return "texture";
}

// Floats leave as the shortest decimal that reads back to the same float, as field values do,
// so that a colour set to 0.1 is not read back as 0.10000000149011612.
Answer Number(float v) {
  // JSON has no infinity or NaN, so these leave as null.
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  // Going through the text gives the double nearest to the short decimal: 0.1f prints as 0.1 and
  // returns as the double 0.1. Had to_chars failed, d would keep the plain widening of v.
  double d = v;
  if (ec == std::errc()) std::from_chars(buffer, end, d);
  return d;
}

Answer RectJson(const Rect& r) {
  return Answer::array({Number(r.x), Number(r.y), Number(r.width), Number(r.height)});
}

Answer ColorJson(const Color& c) {
  return Answer::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

Answer AssetJson(const Asset& a) {
  return a.empty() ? Answer(nullptr) : Answer(a.id);
}

void CollectObjects(GameObject& object, bool includeInactive, std::vector<GameObject*>& out) {
  if (object.isDestroyed()) return;
  // activeSelf is enough: the walk starts at the roots and stops at an inactive object, so an
  // object that gets past this line has active ancestors. With includeInactive the walk goes on
  // below inactive ones.
  if (!includeInactive && !object.activeSelf()) return;
  out.push_back(&object);
  for (const auto& child : object.children()) CollectObjects(*child, includeInactive, out);
}

}  // namespace

// ------------------------------------------------------------------ the commands

struct Driver::Impl {
  using Handler = bool (Impl::*)(Fields&, Answer&);
  struct Command {
    Handler run;
    std::vector<std::string> fields;
  };

  Impl(Engine& e, Settings s) : engine(e), settings(std::move(s)) {}

  // Not owned; the engine must outlive the driver.
  Engine& engine;
  Settings settings;
  std::string error;
  bool quit = false;
  // Where the "audio" command last read each source's one-shots.
  std::map<const AudioSource*, std::uint64_t> oneShotCursors;

  static const std::map<std::string, Command, std::less<>>& Commands();

  // ---- frames

  bool StopRaised() const { return settings.stop && settings.stop->load(); }
  // Tested before each frame by the loops below; a null stop pointer counts as not raised.
  bool Halted() const { return engine.quitRequested() || StopRaised(); }
  void RunFrame() {
    if (settings.runFrame) {
      settings.runFrame(engine);
    } else {
      engine.Frame();
    }
  }
  // Returns how many frames ran, which is below count when the game halts on the way; a result of
  // 0 for a count of 1 tells Tap that it halted.
  int RunFrames(int count) {
    int ran = 0;
    for (; ran < count && !Halted(); ++ran) RunFrame();
    return ran;
  }
  // Waits are measured in frames of the fixed frame time, so they end alike whatever the
  // game does to its clock.
  int FramesFor(double seconds) const {
    // Rounds up to whole frames: at a frame time of 0.02, 0.05 s is 2.5 frames and gives 3. Taking
    // off 1e-9 first keeps a quotient that rounding left a hair above 3 from giving 4. Zero
    // seconds give zero frames, and huge waits are capped at the largest int.
    double frames = std::ceil(seconds / engine.options().frameTime - 1e-9);
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(std::max(frames, 0.0));
  }

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  // ---- objects and fields

  GameObject* ObjectAt(Fields& f, const char* key = "path") {
    // A null result means error is already set, either by Fields or by Fail, so callers just stop.
    std::string path;
    if (!f.Get(key, &path)) return nullptr;
    GameObject* object = engine.FindPath(path);
    if (!object) Fail("no object at " + Quoted(path));
    return object;
  }

  ObjectResolver Resolver() const {
    return [this](const std::string& path, std::string* why) -> GameObject* {
      GameObject* object = engine.FindPath(path);
      if (!object && why) *why = "no object at " + Quoted(path);
      return object;
    };
  }

  struct Target {
    const FieldInfo* field = nullptr;
    void* owner = nullptr;
  };

  bool FieldTarget(Fields& f, Target* target) {
    // The order of checks decides which fault is reported: object, then the two names, then
    // whether the type has such a field, and last whether this object has the component. The field
    // alone describes the type; field and owner together locate a value.
    GameObject* object = ObjectAt(f);
    std::string type, name;
    if (!object || !f.Get("component", &type) || !f.Get("field", &name)) return false;
    target->field = DescribeField(type, name, &error);
    if (!target->field) return false;
    target->owner = OwnerOn(*object, type);
    if (!target->owner) return Fail(Quoted(object->path()) + " has no " + type + " component");
    return true;
  }

  Component* ComponentAt(Fields& f) {
    GameObject* object = ObjectAt(f);
    std::string type;
    if (!object || !f.Get("component", &type)) return nullptr;
    if (!TypeRegistry::Find(type)) {
      Fail("no component type " + Quoted(type));
      return nullptr;
    }
    Component* c = object->GetComponent(type);
    if (!c) Fail(Quoted(object->path()) + " has no " + type + " component");
    return c;
  }

  // ---- scenes and time

  bool Load(Fields& f, Answer&) {
    std::string scene;
    if (!f.Get("scene", &scene)) return false;
    std::string why;
    if (!engine.LoadSceneNow(scene, &why)) return Fail(why);
    // One frame runs before the answer, so the next command meets a scene that has been through a
    // frame, unless the game has halted.
    RunFrames(1);
    return true;
  }

  bool Scene(Fields&, Answer& a) {
    a["value"] = engine.sceneName();
    return true;
  }

  bool Step(Fields& f, Answer& a) {
    int frames = 1;
    if (!f.Optional("frames", &frames)) return false;
    if (frames < 0) return Fail("field 'frames' must not be negative");
    a["frames"] = RunFrames(frames);
    return true;
  }

  bool Advance(Fields& f, Answer& a) {
    double seconds = 0;
    if (!f.Get("seconds", &seconds)) return false;
    if (seconds < 0) return Fail("field 'seconds' must not be negative");
    // Zero seconds passes even with a stopped clock, because the loop then runs no frame.
    if (seconds > 0 && engine.timeScale() == 0)
      return Fail("the time scale is 0, so no game time passes");
    double end = engine.time() + seconds;
    // A game that stops its clock halfway (a pause menu) would hold this loop for ever.
    const int stallLimit = FramesFor(kDefaultTimeout);
    int ran = 0, stalled = 0;
    // The 1e-9 absorbs rounding in the summed time, which could otherwise cost an extra frame at
    // the end. A halt ends the loop without an error, so the answer can report a shorter run;
    // 'until' fails in that case unless its condition is met.
    while (engine.time() + 1e-9 < end && !Halted()) {
      RunFrame();
      ++ran;
      // Counts consecutive frames that end with the clock stopped; a single frame with it running
      // starts the count again. The limit is 30 s worth of frames, 1500 at a frame time of 0.02.
      stalled = engine.timeScale() == 0 ? stalled + 1 : 0;
      if (stalled >= stallLimit)
        return Fail("the game's clock stood still (time scale 0) for " + std::to_string(stalled) +
                    " frames");
    }
    a["frames"] = ran;
    return true;
  }

  bool Until(Fields& f, Answer& a) {
    double timeout = kDefaultTimeout;
    if (!f.Optional("timeout", &timeout)) return false;
    if (timeout < 0) return Fail("field 'timeout' must not be negative");

    // The branches below set three things: holds tests the condition, awaited names it and state
    // describes what is there instead. The loop after them is the same for each kind of wait. The
    // lambdas outlive the branch's locals, so they capture those by value.
    std::function<bool()> holds;
    std::function<std::string()> state;  // for the time-out error
    std::string awaited;
    if (f.Has("scene")) {
      if (f.Has("path")) return Fail("until takes either 'scene' or 'path', not both");
      std::string scene;
      if (!f.Get("scene", &scene)) return false;
      awaited = "scene " + Quoted(scene);
      holds = [this, scene] { return engine.sceneName() == scene; };
      state = [this] { return "the scene is " + Quoted(engine.sceneName()); };
    } else {
      std::string path;
      if (!f.Get("path", &path)) return false;
      if (f.Has("active")) {
        bool active = false;
        if (!f.Get("active", &active)) return false;
        awaited = Quoted(path) + (active ? " active" : " inactive");
        // A missing object counts as inactive, so a script can wait for one to be destroyed.
        holds = [this, path, active] {
          GameObject* o = engine.FindPath(path);
          return (o && o->activeInHierarchy()) == active;
        };
        state = [this, path] {
          GameObject* o = engine.FindPath(path);
          return !o                       ? "there is no such object"
                 : o->activeInHierarchy() ? "it is active"
                                          : "it is inactive";
        };
      } else {
        std::string type, name;
        if (!f.Get("component", &type) || !f.Get("field", &name) || !f.Require("equals"))
          return false;
        // Looked up before the wait starts, so a misspelt type or field fails at once instead of
        // running into the time-out.
        const FieldInfo* field = DescribeField(type, name, &error);
        if (!field) return false;
        json equals = f.Raw("equals");
        awaited = Quoted(path) + " " + type + "." + name + " == " + equals.dump();
        // The object and its component are looked up again each frame: a scene load may
        // bring them, or replace them.
        auto read = [this, path, type, field](json* value) {
          GameObject* o = engine.FindPath(path);
          void* owner = o ? OwnerOn(*o, type) : nullptr;
          if (owner) *value = FieldToJson(*field, owner);
          return owner != nullptr;
        };
        holds = [read, equals] {
          json value;
          // JSON numbers compare by value across integer and fraction, so an awaited 1 matches a
          // field that reads 1.0. An absent object or component counts as not met, not as an
          // error.
          return read(&value) && value == equals;
        };
        state = [read] {
          json value;
          return read(&value) ? "it is " + value.dump() : std::string("there is no such field");
        };
      }
    }

    const int limit = FramesFor(timeout);
    int ran = 0;
    // Tested before any frame runs: a condition that already holds answers with 0 frames, and a
    // timeout of 0 makes this the single test.
    bool met = holds();
    while (!met && ran < limit && !Halted()) {
      RunFrame();
      ++ran;
      met = holds();
    }
    // Looked at before Halted, so a condition met on the frame in which the game quits is still a
    // success.
    if (met) {
      a["frames"] = ran;
      return true;
    }
    if (Halted()) return Fail("the game quit while waiting for " + awaited + " (" + state() + ")");
    std::string seconds = Answer(timeout).dump();
    return Fail("timed out after " + seconds + " s waiting for " + awaited + " (" + state() + ")");
  }

  bool TimeScale(Fields& f, Answer& a) {
    if (f.Has("value")) {
      double scale = 0;
      if (!f.Get("value", &scale)) return false;
      if (scale < 0) return Fail("field 'value' must not be negative");
      engine.SetTimeScale(static_cast<float>(scale));
    }
    a["value"] = Number(engine.timeScale());
    return true;
  }

  bool Screen(Fields& f, Answer& a) {
    int width = engine.screenWidth(), height = engine.screenHeight();
    if (!f.Optional("width", &width) || !f.Optional("height", &height)) return false;
    if (width < 1 || width > kMaxScreenSide || height < 1 || height > kMaxScreenSide)
      return Fail("the screen size must be from 1 to " + std::to_string(kMaxScreenSide) +
                  " pixels a side");
    if (width != engine.screenWidth() || height != engine.screenHeight())
      engine.SetScreenSize(width, height);
    a["width"] = engine.screenWidth();
    a["height"] = engine.screenHeight();
    return true;
  }

  // ---- input

  bool Click(Fields& f, Answer&) {
    GameObject* object = ObjectAt(f);
    if (!object) return false;
    const std::string path = Quoted(object->path());
    // These checks come before Click() to give each cause its own message; Click() can still
    // refuse, which the last error reports. No frame is run here, so effects that need one show
    // after a later 'step'.
    if (!object->activeInHierarchy()) return Fail(path + " is inactive");
    Button* button = object->GetComponent<Button>();
    if (!button) return Fail(path + " has no Button");
    if (!button->enabled()) return Fail("the Button of " + path + " is switched off");
    if (!button->isEnabled) return Fail("the Button of " + path + " is disabled");
    if (!button->Click()) return Fail("the Button of " + path + " did not take the click");
    return true;
  }

  bool Tap(Fields& f, Answer&) {
    double x = 0, y = 0;
    if (!f.Get("x", &x) || !f.Get("y", &y)) return false;
    Vector2 at{static_cast<float>(x), static_cast<float>(y)};
    Input& input = engine.input();
    // Press and release each get a frame of their own, so the game sees the pointer down in one
    // and up in the next.
    input.SetPointer(at, true);
    // Zero frames means the game has halted; the tap stops here and still answers ok.
    if (RunFrames(1) == 0) return true;
    input.SetPointer(at, false);
    if (RunFrames(1) == 0) return true;
    // When the program installed the widget router it has run inside the release frame and
    // claimed the release; otherwise the widgets get their turn here, after the GUI's buttons.
    if (!input.releaseClaimed()) UiInput::Route(engine);
    return true;
  }

  bool Pointer(Fields& f, Answer&) {
    double x = 0, y = 0;
    // 'down' defaults to the present state, so a script can move the pointer in mid-drag by
    // sending x and y alone. No frame is run.
    bool down = engine.input().GetMouseButton(0);
    if (!f.Get("x", &x) || !f.Get("y", &y) || !f.Optional("down", &down)) return false;
    engine.input().SetPointer({static_cast<float>(x), static_cast<float>(y)}, down);
    return true;
  }

  bool Key(Fields& f, Answer&) {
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

  bool Axis(Fields& f, Answer&) {
    std::string name;
    if (!f.Get("name", &name) || !f.Require("value")) return false;
    // null hands the axis back, and has to be caught before Get, which would refuse it as not a
    // number. Require above keeps a forgotten value from being taken for a release.
    if (f.Raw("value").is_null()) {
      engine.input().ReleaseAxis(name);
      return true;
    }
    double value = 0;
    if (!f.Get("value", &value)) return false;
    engine.input().SetAxis(name, static_cast<float>(value));
    return true;
  }

  bool Tilt(Fields& f, Answer&) {
    double x = 0, y = 0, z = 0;
    if (!f.Get("x", &x) || !f.Get("y", &y) || !f.Get("z", &z)) return false;
    engine.input().SetAcceleration(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return true;
  }

  // ---- objects

  bool Active(Fields& f, Answer& a) {
    GameObject* object = ObjectAt(f);
    if (!object) return false;
    a["self"] = object->activeSelf();
    a["hierarchy"] = object->activeInHierarchy();
    return true;
  }

  bool Activate(Fields& f, Answer&) {
    GameObject* object = ObjectAt(f);
    bool value = false;
    if (!object || !f.Get("value", &value)) return false;
    object->SetActive(value);
    return true;
  }

  bool Get(Fields& f, Answer& a) {
    Target t;
    if (!FieldTarget(f, &t)) return false;
    a["value"] = Answer(FieldToJson(*t.field, t.owner));
    return true;
  }

  bool Set(Fields& f, Answer&) {
    Target t;
    // Presence is all that is asked of 'value' here; whether it suits the field is up to
    // FieldFromJson, whose reason is passed on behind the field's name.
    if (!FieldTarget(f, &t) || !f.Require("value")) return false;
    std::string why;
    if (!FieldFromJson(*t.field, t.owner, f.Raw("value"), Resolver(), &why))
      return Fail("field " + Quoted(t.field->name) + ": " + why);
    return true;
  }

  bool Call(Fields& f, Answer&) {
    Component* c = ComponentAt(f);
    std::string method;
    if (!c || !f.Get("method", &method)) return false;
    // Empty when 'arg' is absent, which keeps a handler called without an argument apart from one
    // called with 0.
    std::optional<int> arg;
    if (f.Has("arg")) {
      int value = 0;
      if (!f.Get("arg", &value)) return false;
      arg = value;
    }
    if (!engine.CallHandler(*c, method, arg))
      return Fail(c->typeName() + " has no handler " + Quoted(method));
    return true;
  }

  bool Send(Fields& f, Answer& a) {
    GameObject* object = ObjectAt(f);
    std::string message;
    // Required by default; with false, a message nobody takes still answers ok, with received
    // false.
    bool required = true;
    if (!object || !f.Get("message", &message) || !f.Optional("required", &required)) return false;
    std::optional<int> arg;
    if (f.Has("arg")) {
      int value = 0;
      if (!f.Get("arg", &value)) return false;
      arg = value;
    }
    bool received = engine.SendMessage(object, message, arg, required);
    // A required message nobody took is the game's error; the script hears it too.
    if (!received && required) return Fail("SendMessage " + message + " has no receiver!");
    a["received"] = received;
    return true;
  }

  bool Find(Fields& f, Answer& a) {
    int given = f.Has("name") + f.Has("tag") + f.Has("component");
    if (given != 1) return Fail("find takes exactly one of 'name', 'tag' or 'component'");
    bool includeInactive = false;
    if (!f.Optional("includeInactive", &includeInactive)) return false;
    std::string key = f.Has("name") ? "name" : f.Has("tag") ? "tag" : "component";
    std::string wanted;
    if (!f.Get(key.c_str(), &wanted)) return false;
    // An unknown type is an error; a known one that no object has gives an empty list.
    if (key == "component" && !TypeRegistry::Find(wanted))
      return Fail("no component type " + Quoted(wanted));

    std::vector<GameObject*> objects;
    for (const auto& root : engine.roots()) CollectObjects(*root, includeInactive, objects);
    Answer paths = Answer::array();
    for (GameObject* o : objects) {
      bool match = key == "name"  ? o->name() == wanted
                   : key == "tag" ? o->tag() == wanted
                                  : o->GetComponent(wanted) != nullptr;
      if (match) paths.push_back(o->path());
    }
    a["paths"] = std::move(paths);
    return true;
  }

  bool StaticGet(Fields& f, Answer& a) {
    std::string name;
    if (!f.Get("name", &name)) return false;
    const FieldInfo* field = StaticFields::Find(name);
    if (!field) return Fail("no process-wide field " + Quoted(name));
    // No object owns a process-wide field, so the owner is null here and in StaticSet.
    a["value"] = Answer(FieldToJson(*field, nullptr));
    return true;
  }

  bool StaticSet(Fields& f, Answer&) {
    std::string name;
    if (!f.Get("name", &name) || !f.Require("value")) return false;
    const FieldInfo* field = StaticFields::Find(name);
    if (!field) return Fail("no process-wide field " + Quoted(name));
    std::string why;
    if (!FieldFromJson(*field, nullptr, f.Raw("value"), Resolver(), &why))
      return Fail(name + ": " + why);
    return true;
  }

  // ---- the settings store

  bool PrefKey(Fields& f, std::string* key, SettingsStore::Kind* kind) {
    std::string kindName;
    if (!f.Get("key", key) || !f.Get("kind", &kindName)) return false;
    if (key->empty()) return Fail("field 'key' must not be empty");
    if (!ParseKind(kindName, kind))
      return Fail("field 'kind' must be \"int\", \"float\" or \"string\", not " + Quoted(kindName));
    return true;
  }

  bool PrefGet(Fields& f, Answer& a) {
    std::string key;
    SettingsStore::Kind kind{};
    if (!PrefKey(f, &key, &kind)) return false;
    switch (kind) {
      case SettingsStore::Kind::Int:
        a["value"] = Prefs::GetInt(key);
        break;
      case SettingsStore::Kind::Float:
        a["value"] = Number(Prefs::GetFloat(key));
        break;
      case SettingsStore::Kind::String:
        a["value"] = Prefs::GetString(key);
        break;
    }
    // The getters give some value even for a key that is not stored; this tells the two cases
    // apart. It looks at the key alone, not the kind.
    a["present"] = Prefs::HasKey(key);
    return true;
  }

  bool PrefSet(Fields& f, Answer&) {
    std::string key;
    SettingsStore::Kind kind{};
    if (!PrefKey(f, &key, &kind)) return false;
    // The field is read in the type the kind names, so kind 'int' with 2.5 or kind 'string' with 7
    // is refused before the store is touched.
    switch (kind) {
      case SettingsStore::Kind::Int: {
        int value = 0;
        if (!f.Get("value", &value)) return false;
        Prefs::SetInt(key, value);
        break;
      }
      case SettingsStore::Kind::Float: {
        double value = 0;
        if (!f.Get("value", &value)) return false;
        // A cast of a double beyond the float range is undefined, so 1e39 is refused here; the
        // float maximum is about 3.4e38.
        if (std::abs(value) > std::numeric_limits<float>::max())
          return Fail("field 'value' is too large for a float");
        Prefs::SetFloat(key, static_cast<float>(value));
        break;
      }
      case SettingsStore::Kind::String: {
        std::string value;
        if (!f.Get("value", &value)) return false;
        Prefs::SetString(key, value);
        break;
      }
    }
    return true;
  }

  bool PrefDump(Fields&, Answer& a) {
    Answer all = Answer::object();
    for (const SettingsStore::Entry& e : Prefs::Store().Dump()) {
      Answer entry;
      entry["kind"] = KindName(e.kind);
      switch (e.kind) {
        case SettingsStore::Kind::Int:
          entry["value"] = e.intValue;
          break;
        case SettingsStore::Kind::Float:
          entry["value"] = Number(e.floatValue);
          break;
        case SettingsStore::Kind::String:
          entry["value"] = e.stringValue;
          break;
      }
      all[e.key] = std::move(entry);
    }
    a["value"] = std::move(all);
    return true;
  }

  // ---- what the game shows and plays

  bool LogLines(Fields& f, Answer& a) {
    int since = 0;
    if (!f.Optional("since", &since)) return false;
    if (since < 0) return Fail("field 'since' must not be negative");
    // The position to ask from next time: a script passes 'next' back as 'since' to read on
    // without repeats; with no 'since' it reads from 0.
    std::size_t next = 0;
    Answer lines = Answer::array();
    for (const LogLine& line : Log::Since(static_cast<std::size_t>(since), &next))
      lines.push_back(std::string(LogPrefix(line.level)) + " " + line.text);
    a["lines"] = std::move(lines);
    a["next"] = next;
    return true;
  }

  bool GuiPass(Fields&, Answer& a) {
    Answer draws = Answer::array();
    for (const GuiDraw& d : engine.gui().lastPass()) {
      Answer draw;
      draw["kind"] = DrawKindName(d.kind);
      draw["rect"] = RectJson(d.rect);
      draw["screenRect"] = RectJson(d.screenRect);
      draw["depth"] = d.depth;
      draw["color"] = ColorJson(d.color);
      draw["text"] = d.text;
      draw["texture"] = AssetJson(d.texture);
      draw["pressed"] = d.pressed;
      draws.push_back(std::move(draw));
    }
    a["draws"] = std::move(draws);
    return true;
  }

  bool Audio(Fields& f, Answer& a) {
    GameObject* object = ObjectAt(f);
    if (!object) return false;
    std::vector<AudioSource*> sources = object->GetComponents<AudioSource>();
    if (sources.empty()) return Fail(Quoted(object->path()) + " has no AudioSource");
    Answer list = Answer::array();
    for (AudioSource* s : sources) {
      Answer shots = Answer::array();
      // operator[] starts a source seen for the first time at 0. The cursor is passed by address
      // and kept between commands, so a repeated 'audio' lists just the one-shots played since the
      // last one. Reading is therefore not repeatable.
      for (const OneShot& shot : s->OneShotsSince(&oneShotCursors[s]))
        shots.push_back(
            {{"clip", AssetJson(shot.clip)}, {"volumeScale", Number(shot.volumeScale)}});
      Answer source;
      source["playing"] = s->isPlaying();
      source["clip"] = AssetJson(s->clip);
      source["volume"] = Number(s->volume);
      source["pitch"] = Number(s->pitch);
      source["mute"] = s->mute;
      source["paused"] = s->isPaused();
      source["oneShots"] = std::move(shots);
      list.push_back(std::move(source));
    }
    a["sources"] = std::move(list);
    a["globalPause"] = AudioSource::globalPaused();
    return true;
  }

  bool Screenshot(Fields& f, Answer&) {
    std::string file;
    if (!f.Get("file", &file)) return false;
    if (!settings.presenter) return Fail("screenshot needs the window mode");
    std::string why;
    if (!settings.presenter->Screenshot(file, &why))
      return Fail(why.empty() ? "the screenshot could not be written" : why);
    return true;
  }

  bool Quit(Fields&, Answer&) {
    // The flag takes effect after the answer is written: Run tests it before it reads the next
    // line.
    quit = true;
    return true;
  }

  // ---- one line

  Answer Execute(const std::string& line) {
    error.clear();
    json command;
    try {
      command = json::parse(line);
    } catch (const json::parse_error& e) {
      return Error("the line is not JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!command.is_object()) return Error("a command is a JSON object");
    if (!command.contains("cmd")) return Error("missing field 'cmd'");
    if (!command["cmd"].is_string()) return Error("field 'cmd' must be a string");
    const std::string name = command["cmd"].get<std::string>();
    const auto& commands = Commands();
    auto it = commands.find(name);
    if (it == commands.end()) return Error("unknown command " + Quoted(name));
    // A misspelt field would otherwise be ignored and the command run with its default.
    for (const auto& [key, value] : command.items()) {
      if (key == "cmd") continue;
      const auto& allowed = it->second.fields;
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        return Error(name + " has no field " + Quoted(key));
    }
    Fields fields(command, &error);
    Answer answer;
    // Set before the handler runs, so that it comes first in the line. If the handler fails, this
    // answer is dropped with whatever was filled in, and Error builds a new one.
    answer["ok"] = true;
    try {
      if (!(this->*(it->second.run))(fields, answer)) return Error(error);
    } catch (const std::exception& e) {
      // A standard exception thrown inside a handler becomes this command's answer instead of
      // ending the run.
      return Error(name + " failed: " + e.what());
    }
    return answer;
  }

  static Answer Error(const std::string& why) {
    Answer answer;
    answer["ok"] = false;
    answer["error"] = why;
    return answer;
  }
};

// The table Execute dispatches on: command name, handler and accepted fields. A field that a
// handler reads but that is not in its list could never arrive, because Execute refuses it first;
// 'step' with a 'frame' answers "step has no field 'frame'". Change the handler and its list
// together.
const std::map<std::string, Driver::Impl::Command, std::less<>>& Driver::Impl::Commands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"load", {&Impl::Load, {"scene"}}},
      {"scene", {&Impl::Scene, {}}},
      {"step", {&Impl::Step, {"frames"}}},
      {"advance", {&Impl::Advance, {"seconds"}}},
      {"until",
       {&Impl::Until, {"scene", "path", "active", "component", "field", "equals", "timeout"}}},
      {"click", {&Impl::Click, {"path"}}},
      {"tap", {&Impl::Tap, {"x", "y"}}},
      {"pointer", {&Impl::Pointer, {"x", "y", "down"}}},
      {"key", {&Impl::Key, {"name", "down"}}},
      {"axis", {&Impl::Axis, {"name", "value"}}},
      {"tilt", {&Impl::Tilt, {"x", "y", "z"}}},
      {"active", {&Impl::Active, {"path"}}},
      {"activate", {&Impl::Activate, {"path", "value"}}},
      {"get", {&Impl::Get, {"path", "component", "field"}}},
      {"set", {&Impl::Set, {"path", "component", "field", "value"}}},
      {"call", {&Impl::Call, {"path", "component", "method", "arg"}}},
      {"send", {&Impl::Send, {"path", "message", "arg", "required"}}},
      {"find", {&Impl::Find, {"name", "tag", "component", "includeInactive"}}},
      {"static.get", {&Impl::StaticGet, {"name"}}},
      {"static.set", {&Impl::StaticSet, {"name", "value"}}},
      {"pref.get", {&Impl::PrefGet, {"key", "kind"}}},
      {"pref.set", {&Impl::PrefSet, {"key", "kind", "value"}}},
      {"pref.dump", {&Impl::PrefDump, {}}},
      {"log", {&Impl::LogLines, {"since"}}},
      {"screen", {&Impl::Screen, {"width", "height"}}},
      {"timescale", {&Impl::TimeScale, {"value"}}},
      {"audio", {&Impl::Audio, {"path"}}},
      {"gui", {&Impl::GuiPass, {}}},
      {"screenshot", {&Impl::Screenshot, {"file"}}},
      {"quit", {&Impl::Quit, {}}},
  };
  return commands;
}

// ------------------------------------------------------------------ the driver

Driver::Driver(Engine& engine) : Driver(engine, Settings{}) {}

Driver::Driver(Engine& engine, Settings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

// Defined here, where Impl is complete; unique_ptr cannot delete an incomplete type.
Driver::~Driver() = default;

bool Driver::finished() const {
  return impl_->quit || impl_->engine.quitRequested();
}

std::string Driver::Handle(const std::string& line) {
  Answer answer = impl_->Execute(line);
  // Commits after failed commands too, since one may have run frames or game code before it
  // failed. It has to come before the status is read, so that the answer reflects this commit.
  impl_->engine.CommitStore();
  // While the saved game cannot be written, every answer says so, and why.
  SettingsStore::SaveStatus saving = Prefs::Store().saveStatus();
  if (!saving.saving)
    answer["store"] = {{"saving", false}, {"cause", saving.cause}, {"unsaved", saving.unsaved}};
  // Text the game holds need not be valid UTF-8; the answer line must stay readable anyway.
  return answer.dump(-1, ' ', false, Answer::error_handler_t::replace);
}

void Driver::Run(std::istream& in, std::ostream& out) {
  // finished() is tested before getline, so a run that is over does not wait for another line of
  // input.
  std::string line;
  // A reader that went away (a closed pipe) ends the run as the end of input does.
  while (!finished() && !impl_->StopRaised() && out && std::getline(in, line)) {
    // Blank lines get no answer, so a script that pairs answers with commands must not count them.
    if (IsBlank(line)) continue;
    // Lines that end in CR LF can keep the CR after getline. The line is not empty here, because
    // IsBlank took empty ones.
    if (line.back() == '\r') line.pop_back();
    // Flushed at once, because the other side may wait for this answer before it sends its next
    // line.
    out << Handle(line) << '\n' << std::flush;
  }
  impl_->engine.CommitStore();
}

}  // namespace cw
