#include "platform/driver/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/driver/CommandFields.h"
#include "platform/driver/CommandReader.h"
#include "platform/input/Input.h"
#include "platform/scene/FieldJson.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiInput.h"

namespace cw {

using json = nlohmann::json;
// Answers keep their keys in the order written, so "ok" always leads the line.
using Answer = nlohmann::ordered_json;

namespace {

using Limits = Driver::Limits;
using Fields = CommandFields;

constexpr double kDefaultTimeout = 30.0;
constexpr int kMaxScreenSide = 16384;
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
// An error line quotes values shortly; this bounds whatever else an error may carry.
constexpr std::size_t kMaxErrorBytes = 1024;

std::string Quoted(std::string_view text) {
  return CommandFields::Quote(text);
}

// A JSON value for an error line: its text, cut short.
std::string Shown(const json& value) {
  return CommandFields::Shorten(value.dump(-1, ' ', false, json::error_handler_t::replace), 64);
}

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// ------------------------------------------------------------------ transform as fields

// The transform is not in an object's component list, but scripts read and move it like any
// component: "Transform" offers these fields, world values computed on the way through.
template <class T>
FieldInfo Stored(const std::string& name, FieldKind kind, T Transform::*member) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  f.address = [member](void* owner) -> void* { return &(static_cast<Transform*>(owner)->*member); };
  return f;
}

template <class T>
FieldInfo Computed(const std::string& name, FieldKind kind, T (Transform::*get)() const,
                   void (Transform::*set)(T)) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  auto shadow = std::make_shared<T>();
  f.address = [shadow, get](void* owner) -> void* {
    *shadow = (static_cast<Transform*>(owner)->*get)();
    return shadow.get();
  };
  f.changed = [shadow, set](void* owner) { (static_cast<Transform*>(owner)->*set)(*shadow); };
  return f;
}

const std::vector<FieldInfo>& TransformFields() {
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
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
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
  if (!includeInactive && !object.activeSelf()) return;
  out.push_back(&object);
  for (const auto& child : object.children()) CollectObjects(*child, includeInactive, out);
}

// Commands a higher layer added through Driver::AddCommand, for every driver of the process.
struct AddedCommand {
  std::vector<std::string> fields;
  Driver::CommandHandler handler;
};

std::mutex& AddedCommandsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, AddedCommand, std::less<>>& AddedCommands() {
  static std::map<std::string, AddedCommand, std::less<>> commands;
  return commands;
}

std::optional<AddedCommand> FindAddedCommand(const std::string& name) {
  std::lock_guard<std::mutex> lock(AddedCommandsMutex());
  auto it = AddedCommands().find(name);
  if (it == AddedCommands().end()) return std::nullopt;
  return it->second;
}

}  // namespace

// ------------------------------------------------------------------ the commands

struct Driver::Impl {
  using Handler = bool (Impl::*)(Fields&, Answer&);
  struct Command {
    Handler run;
    std::vector<FieldRule> fields;
  };

  Impl(Engine& e, Settings s) : engine(e), settings(std::move(s)) {}

  Engine& engine;
  Settings settings;
  std::string error;
  bool quit = false;
  // Where the "audio" command last read each source's one-shots.
  std::map<const AudioSource*, std::uint64_t> oneShotCursors;

  static const std::map<std::string, Command, std::less<>>& Commands();

  // ---- frames

  bool StopRaised() const { return settings.stop && settings.stop->load(); }
  int Budget() const { return std::clamp(settings.frameBudget, 0, Limits::kMaxFrames); }
  bool Halted() const { return engine.quitRequested() || StopRaised(); }
  void RunFrame() {
    if (settings.runFrame) {
      settings.runFrame(engine);
    } else {
      engine.Frame();
    }
  }
  int RunFrames(int count) {
    int ran = 0;
    for (; ran < count && !Halted(); ++ran) RunFrame();
    return ran;
  }
  // Waits are measured in frames of the fixed frame time, so they end alike whatever the
  // game does to its clock.
  int FramesFor(double seconds) const {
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
    if (frames > Budget())
      return Fail("field 'frames' must be at most " + std::to_string(Budget()) + ", not " +
                  std::to_string(frames));
    a["frames"] = RunFrames(frames);
    return true;
  }

  bool Advance(Fields& f, Answer& a) {
    double seconds = 0;
    if (!f.Get("seconds", &seconds)) return false;
    if (seconds > 0 && engine.timeScale() == 0)
      return Fail("the time scale is 0, so no game time passes");
    // A slow clock makes a short advance a long run of frames; one over the budget is refused
    // before it starts, and one whose clock the game slows halfway stops at the budget.
    const double needed = seconds / (engine.options().frameTime * engine.timeScale());
    if (seconds > 0 && needed > Budget())
      return Fail("advancing " + Answer(seconds).dump() + " s at time scale " +
                  Number(engine.timeScale()).dump() + " takes more than " +
                  std::to_string(Budget()) + " frames");
    double end = engine.time() + seconds;
    // A game that stops its clock halfway (a pause menu) would hold this loop for ever.
    const int stallLimit = FramesFor(kDefaultTimeout);
    int ran = 0, stalled = 0;
    while (engine.time() + 1e-9 < end && !Halted()) {
      if (ran >= Budget())
        return Fail("the game's clock did not pass " + Answer(seconds).dump() + " s in " +
                    std::to_string(ran) + " frames");
      RunFrame();
      ++ran;
      stalled = engine.timeScale() == 0 ? stalled + 1 : 0;
      if (stalled >= stallLimit)
        return Fail("the game's clock stood still (time scale 0) for " + std::to_string(stalled) +
                    " frames");
    }
    // Cut short, the frames that ran are not what was asked for: the caller must not go on as
    // if the time had passed.
    if (engine.time() + 1e-9 < end)
      return Fail(std::string(StopRaised() ? "told to stop" : "the game quit") + " after " +
                  std::to_string(ran) + " frames, before " + Answer(seconds).dump() +
                  " s of game time had passed");
    a["frames"] = ran;
    return true;
  }

  bool Until(Fields& f, Answer& a) {
    double timeout = kDefaultTimeout;
    if (!f.Optional("timeout", &timeout)) return false;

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
        const FieldInfo* field = DescribeField(type, name, &error);
        if (!field) return false;
        json equals = f.Raw("equals");
        awaited = Quoted(path) + " " + type + "." + name + " == " + Shown(equals);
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
          return read(&value) && value == equals;
        };
        state = [read] {
          json value;
          return read(&value) ? "it is " + Shown(value) : std::string("there is no such field");
        };
      }
    }

    const int limit = std::min(FramesFor(timeout), Budget());
    int ran = 0;
    bool met = holds();
    while (!met && ran < limit && !Halted()) {
      RunFrame();
      ++ran;
      met = holds();
    }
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
    input.SetPointer(at, true);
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

  // Characters as a keyboard would type them: the focused text input takes them on the next
  // frame, like text from the window.
  bool Type(Fields& f, Answer&) {
    std::string text;
    if (!f.Get("text", &text)) return false;
    engine.input().TypeText(text);
    return true;
  }

  bool Axis(Fields& f, Answer&) {
    std::string name;
    if (!f.Get("name", &name) || !f.Require("value")) return false;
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
    if (!FieldTarget(f, &t) || !f.Require("value")) return false;
    std::string why;
    if (!FieldFromJson(*t.field, t.owner, f.Raw("value"), Resolver(), &why))
      return Fail("field " + Quoted(t.field->name) + ": " + why);
    return true;
  }

  bool Call(Fields& f, Answer& a) {
    Component* c = ComponentAt(f);
    std::string method;
    if (!c || !f.Get("method", &method)) return false;
    MethodArgument arg;
    if (f.Has("arg")) {
      int value = 0;
      if (!f.Get("arg", &value)) return false;
      arg.number = value;
    }
    if (f.Has("text")) {
      std::string text;
      if (!f.Get("text", &text)) return false;
      arg.text = text;
    }
    std::optional<bool> answer;
    std::string refused;
    if (!engine.CallHandler(*c, method, arg, &answer, &refused)) {
      if (!refused.empty()) return Fail(c->typeName() + "." + refused);
      return Fail(c->typeName() + " has no handler " + Quoted(method));
    }
    if (answer) a["value"] = *answer;
    return true;
  }

  bool Send(Fields& f, Answer& a) {
    GameObject* object = ObjectAt(f);
    std::string message;
    bool required = true;
    if (!object || !f.Get("message", &message) || !f.Optional("required", &required)) return false;
    std::optional<int> arg;
    if (f.Has("arg")) {
      int value = 0;
      if (!f.Get("arg", &value)) return false;
      arg = value;
    }
    // An argument that does not fit the message's declaration is refused before anything
    // receives it.
    std::string refused;
    bool received = engine.SendMessageByName(object, message, arg, required, &refused);
    if (!refused.empty()) return Fail(refused);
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
    a["present"] = Prefs::HasKey(key);
    return true;
  }

  bool PrefSet(Fields& f, Answer&) {
    std::string key;
    SettingsStore::Kind kind{};
    if (!PrefKey(f, &key, &kind)) return false;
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
        if (std::abs(value) > std::numeric_limits<float>::max())
          return Fail("field 'value' is too large for a float");
        Prefs::SetFloat(key, static_cast<float>(value));
        break;
      }
      case SettingsStore::Kind::String: {
        std::string value;
        if (!f.Require("value") ||
            !f.Check(FieldRule::Text("value", Limits::kMaxTextBytes), f.Raw("value")) ||
            !f.Get("value", &value))
          return false;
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
      for (const OneShot& shot : s->OneShotsSince(&oneShotCursors[s]))
        shots.push_back(
            {{"clip", AssetJson(shot.clip)}, {"volumeScale", Number(shot.volumeScale)}});
      Answer source;
      source["playing"] = s->isPlaying();
      source["clip"] = AssetJson(s->clip);
      source["volume"] = Number(s->volume);
      source["pitch"] = Number(s->pitch);
      source["mute"] = s->mute;
      source["group"] = s->group;
      source["audible"] = Number(s->audibleVolume());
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
    quit = true;
    return true;
  }

  // A command a higher layer added, its fields checked as the engine's own are; an unknown
  // command when there is none of that name.
  Answer RunAdded(const std::string& name, const json& command) {
    std::optional<AddedCommand> added = FindAddedCommand(name);
    if (!added) return Error("unknown command " + Quoted(name));
    for (const auto& [key, value] : command.items()) {
      if (key == "cmd") continue;
      if (std::find(added->fields.begin(), added->fields.end(), key) == added->fields.end())
        return Error(name + " has no field " + Quoted(key));
    }
    Answer answer;
    answer["ok"] = true;
    try {
      if (!added->handler(engine, command, answer, &error)) return Error(error);
    } catch (const std::exception& e) {
      return Error(name + " failed: " + e.what());
    }
    return answer;
  }

  // ---- one line

  Answer Execute(const std::string& line) {
    error.clear();
    json command;
    std::string why;
    if (!CommandReader::Parse(line, &command, &why)) return Error(why);
    if (!command.is_object()) return Error("a command is a JSON object");
    if (!command.contains("cmd")) return Error("missing field 'cmd'");
    if (!command["cmd"].is_string()) return Error("field 'cmd' must be a string");
    const std::string& name = command["cmd"].get_ref<const std::string&>();
    const auto& commands = Commands();
    auto it = commands.find(name);
    if (it == commands.end()) return RunAdded(name, command);
    Fields fields(command, it->second.fields, &error);
    if (!fields.Validate(name)) return Error(error);
    Answer answer;
    answer["ok"] = true;
    try {
      if (!(this->*(it->second.run))(fields, answer)) return Error(error);
    } catch (const std::exception& e) {
      return Error(name + " failed: " + e.what());
    }
    return answer;
  }

  static Answer Error(const std::string& why) {
    Answer answer;
    answer["ok"] = false;
    answer["error"] = CommandFields::Shorten(why, kMaxErrorBytes);
    return answer;
  }
};

const std::map<std::string, Driver::Impl::Command, std::less<>>& Driver::Impl::Commands() {
  using R = FieldRule;
  const std::size_t name = Limits::kMaxNameBytes;
  const double far = Limits::kMaxMagnitude;
  static const std::map<std::string, Command, std::less<>> commands = {
      {"load", {&Impl::Load, {R::Text("scene", name)}}},
      {"scene", {&Impl::Scene, {}}},
      {"step", {&Impl::Step, {R::Whole("frames", 0, Limits::kMaxFrames)}}},
      {"advance", {&Impl::Advance, {R::Number("seconds", 0, Limits::kMaxSeconds)}}},
      {"until",
       {&Impl::Until,
        {R::Text("scene", name), R::Text("path", name), R::Flag("active"),
         R::Text("component", name), R::Text("field", name), R::Value("equals"),
         R::Number("timeout", 0, Limits::kMaxSeconds)}}},
      {"click", {&Impl::Click, {R::Text("path", name)}}},
      {"tap", {&Impl::Tap, {R::Number("x", -far, far), R::Number("y", -far, far)}}},
      {"pointer",
       {&Impl::Pointer, {R::Number("x", -far, far), R::Number("y", -far, far), R::Flag("down")}}},
      {"key", {&Impl::Key, {R::Text("name", name), R::Flag("down")}}},
      {"type", {&Impl::Type, {R::Text("text", Limits::kMaxTextBytes)}}},
      {"axis", {&Impl::Axis, {R::Text("name", name), R::NumberOrNull("value", -far, far)}}},
      {"tilt",
       {&Impl::Tilt,
        {R::Number("x", -far, far), R::Number("y", -far, far), R::Number("z", -far, far)}}},
      {"active", {&Impl::Active, {R::Text("path", name)}}},
      {"activate", {&Impl::Activate, {R::Text("path", name), R::Flag("value")}}},
      {"get",
       {&Impl::Get, {R::Text("path", name), R::Text("component", name), R::Text("field", name)}}},
      {"set",
       {&Impl::Set,
        {R::Text("path", name), R::Text("component", name), R::Text("field", name),
         R::Value("value")}}},
      {"call",
       {&Impl::Call,
        {R::Text("path", name), R::Text("component", name), R::Text("method", name),
         R::Whole("arg", kIntMin, kIntMax), R::Text("text", Limits::kMaxTextBytes)}}},
      {"send",
       {&Impl::Send,
        {R::Text("path", name), R::Text("message", name), R::Whole("arg", kIntMin, kIntMax),
         R::Flag("required")}}},
      {"find",
       {&Impl::Find,
        {R::Text("name", name), R::Text("tag", name), R::Text("component", name),
         R::Flag("includeInactive")}}},
      {"static.get", {&Impl::StaticGet, {R::Text("name", name)}}},
      {"static.set", {&Impl::StaticSet, {R::Text("name", name), R::Value("value")}}},
      {"pref.get", {&Impl::PrefGet, {R::Text("key", name), R::Text("kind", name)}}},
      {"pref.set",
       {&Impl::PrefSet, {R::Text("key", name), R::Text("kind", name), R::Value("value")}}},
      {"pref.dump", {&Impl::PrefDump, {}}},
      {"log", {&Impl::LogLines, {R::Whole("since", 0, kIntMax)}}},
      {"screen",
       {&Impl::Screen,
        {R::Whole("width", kIntMin, kIntMax), R::Whole("height", kIntMin, kIntMax)}}},
      {"timescale", {&Impl::TimeScale, {R::Number("value", 0, Limits::kMaxTimeScale)}}},
      {"audio", {&Impl::Audio, {R::Text("path", name)}}},
      {"gui", {&Impl::GuiPass, {}}},
      {"screenshot", {&Impl::Screenshot, {R::Text("file", Limits::kMaxTextBytes)}}},
      {"quit", {&Impl::Quit, {}}},
  };
  return commands;
}

// ------------------------------------------------------------------ the driver

void Driver::AddCommand(const std::string& name, std::vector<std::string> fields,
                        CommandHandler handler) {
  if (Impl::Commands().count(name)) {
    Log::Error("the driver's own command " + Quoted(name) + " cannot be replaced");
    return;
  }
  std::lock_guard<std::mutex> lock(AddedCommandsMutex());
  AddedCommands()[name] = AddedCommand{std::move(fields), std::move(handler)};
}

Driver::Driver(Engine& engine) : Driver(engine, Settings{}) {}

Driver::Driver(Engine& engine, Settings settings)
    : impl_(std::make_unique<Impl>(engine, std::move(settings))) {}

Driver::~Driver() = default;

bool Driver::finished() const {
  return impl_->quit || impl_->engine.quitRequested();
}

std::string Driver::Handle(const std::string& line) {
  Answer answer = impl_->Execute(line);
  impl_->engine.CommitStore();
  // While the saved game cannot be written, every answer says so, and why.
  SettingsStore::SaveStatus saving = Prefs::Store().saveStatus();
  if (!saving.saving)
    answer["store"] = {{"saving", false}, {"cause", saving.cause}, {"unsaved", saving.unsaved}};
  // Text the game holds need not be valid UTF-8; the answer line must stay readable anyway.
  return answer.dump(-1, ' ', false, Answer::error_handler_t::replace);
}

void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // A reader that went away (a closed pipe) ends the run as the end of input does.
  while (!finished() && !impl_->StopRaised() && out) {
    CommandReader::Line read = CommandReader::Next(in, &line);
    if (read == CommandReader::Line::End) break;
    if (read == CommandReader::Line::TooLong) {
      out << Impl::Error("the line is longer than " + std::to_string(Limits::kMaxLineBytes) +
                         " bytes")
                 .dump()
          << '\n'
          << std::flush;
      continue;
    }
    if (IsBlank(line)) continue;
    out << Handle(line) << '\n' << std::flush;
  }
  impl_->engine.CommitStore();
}

}  // namespace cw
