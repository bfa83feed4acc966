#pragma once

// What the driver keeps behind Driver, shared by the files that hold its groups of commands
// (frames, objects, scenes and time, input, the store, what the game shows). Private to the
// driver room.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>
#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/driver/CommandFields.h"
#include "platform/driver/CommandReader.h"
#include "platform/driver/Driver.h"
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

namespace driver_detail {

using Limits = Driver::Limits;
using Fields = CommandFields;

constexpr double kDefaultTimeout = 30.0;
constexpr int kMaxScreenSide = 16384;
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();
// An error line quotes values shortly; this bounds whatever else an error may carry.
constexpr std::size_t kMaxErrorBytes = 1024;

inline std::string Quoted(std::string_view text) {
  return CommandFields::Quote(text);
}

// A JSON value for an error line: its text, cut short.
inline std::string Shown(const json& value) {
  return CommandFields::Shorten(value.dump(-1, ' ', false, json::error_handler_t::replace), 64);
}

inline bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// ------------------------------------------------------------------ transform as fields

// The transform is not in an object's component list, but scripts read and move it like any
// component: "Transform" offers these fields, world values computed on the way through.
template <class T>
inline FieldInfo Stored(const std::string& name, FieldKind kind, T Transform::*member) {
  FieldInfo f;
  f.name = name;
  f.kind = kind;
  f.address = [member](void* owner) -> void* { return &(static_cast<Transform*>(owner)->*member); };
  return f;
}

template <class T>
inline FieldInfo Computed(const std::string& name, FieldKind kind, T (Transform::*get)() const,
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

inline const std::vector<FieldInfo>& TransformFields() {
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

inline const FieldInfo* FindTransformField(std::string_view name) {
  for (const FieldInfo& f : TransformFields())
    if (f.name == name) return &f;
  return nullptr;
}

// The field's description by type and field name, before any object is at hand.
inline const FieldInfo* DescribeField(const std::string& type, const std::string& field,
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
inline void* OwnerOn(GameObject& object, const std::string& type) {
  if (type == "Transform") return &object.transform();
  Component* c = object.GetComponent(type);
  return c ? static_cast<void*>(c) : nullptr;
}

inline const char* KindName(SettingsStore::Kind kind) {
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

inline bool ParseKind(const std::string& name, SettingsStore::Kind* kind) {
  for (auto k : {SettingsStore::Kind::Int, SettingsStore::Kind::Float, SettingsStore::Kind::String})
    if (name == KindName(k)) {
      *kind = k;
      return true;
    }
  return false;
}

inline const char* DrawKindName(GuiDraw::Kind kind) {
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
inline Answer Number(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  double d = v;
  if (ec == std::errc()) std::from_chars(buffer, end, d);
  return d;
}

inline Answer RectJson(const Rect& r) {
  return Answer::array({Number(r.x), Number(r.y), Number(r.width), Number(r.height)});
}

inline Answer ColorJson(const Color& c) {
  return Answer::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

inline Answer AssetJson(const Asset& a) {
  return a.empty() ? Answer(nullptr) : Answer(a.id);
}

inline void CollectObjects(GameObject& object, bool includeInactive,
                           std::vector<GameObject*>& out) {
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

inline std::mutex& AddedCommandsMutex() {
  static std::mutex mutex;
  return mutex;
}

inline std::map<std::string, AddedCommand, std::less<>>& AddedCommands() {
  static std::map<std::string, AddedCommand, std::less<>> commands;
  return commands;
}

inline std::optional<AddedCommand> FindAddedCommand(const std::string& name) {
  std::lock_guard<std::mutex> lock(AddedCommandsMutex());
  auto it = AddedCommands().find(name);
  if (it == AddedCommands().end()) return std::nullopt;
  return it->second;
}

}  // namespace driver_detail

// ------------------------------------------------------------------ the commands

using namespace driver_detail;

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

  bool StopRaised() const { return settings.stop && settings.stop->load(); }
  int Budget() const { return std::clamp(settings.frameBudget, 0, Limits::kMaxFrames); }
  bool Halted() const { return engine.quitRequested() || StopRaised(); }
  void RunFrame();
  int RunFrames(int count);
  // Waits are measured in frames of the fixed frame time, so they end alike whatever the
  // game does to its clock.
  int FramesFor(double seconds) const;

  bool Fail(const std::string& why);

  GameObject* ObjectAt(Fields& f, const char* key = "path");

  ObjectResolver Resolver() const;

  struct Target {
    const FieldInfo* field = nullptr;
    void* owner = nullptr;
  };

  bool FieldTarget(Fields& f, Target* target);

  Component* ComponentAt(Fields& f);

  bool Load(Fields& f, Answer&);

  bool Scene(Fields&, Answer& a);

  bool Step(Fields& f, Answer& a);

  bool Advance(Fields& f, Answer& a);

  bool Until(Fields& f, Answer& a);

  bool TimeScale(Fields& f, Answer& a);

  bool Screen(Fields& f, Answer& a);

  bool Click(Fields& f, Answer&);

  bool Tap(Fields& f, Answer&);

  bool Pointer(Fields& f, Answer&);

  bool Key(Fields& f, Answer&);

  // Characters as a keyboard would type them: the focused text input takes them on the next
  // frame, like text from the window.
  bool Type(Fields& f, Answer&);

  bool Axis(Fields& f, Answer&);

  bool Tilt(Fields& f, Answer&);

  bool Active(Fields& f, Answer& a);

  bool Activate(Fields& f, Answer&);

  bool Get(Fields& f, Answer& a);

  bool Set(Fields& f, Answer&);

  bool Call(Fields& f, Answer& a);

  bool Send(Fields& f, Answer& a);

  bool Find(Fields& f, Answer& a);

  bool StaticGet(Fields& f, Answer& a);

  bool StaticSet(Fields& f, Answer&);

  bool PrefKey(Fields& f, std::string* key, SettingsStore::Kind* kind);

  bool PrefGet(Fields& f, Answer& a);

  bool PrefSet(Fields& f, Answer&);

  bool PrefDump(Fields&, Answer& a);

  bool LogLines(Fields& f, Answer& a);

  bool GuiPass(Fields&, Answer& a);

  bool Audio(Fields& f, Answer& a);

  bool Screenshot(Fields& f, Answer&);

  bool Quit(Fields&, Answer&);

  // A command a higher layer added, its fields checked as the engine's own are; an unknown
  // command when there is none of that name.
  Answer RunAdded(const std::string& name, const json& command);

  Answer Execute(const std::string& line);

  static Answer Error(const std::string& why);
};

}  // namespace cw
