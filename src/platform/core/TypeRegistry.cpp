#include "platform/core/TypeRegistry.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/base/Log.h"

namespace cw {

namespace {

struct Tables {
  std::shared_mutex mutex;
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::string, int> messages;
  std::vector<MessageArg> messageArgs;  // by message id
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vector2:
      return "vector2";
    case FieldKind::Vector3:
      return "vector3";
    case FieldKind::Quaternion:
      return "quaternion";
    case FieldKind::Color:
      return "colour";
    case FieldKind::Rect:
      return "rectangle";
    case FieldKind::Asset:
      return "asset";
    case FieldKind::Enum:
      return "enumeration";
    case FieldKind::Object:
      return "object reference";
    case FieldKind::Component:
      return "component reference";
    case FieldKind::BoolList:
      return "list of bools";
    case FieldKind::IntList:
      return "list of ints";
    case FieldKind::FloatList:
      return "list of floats";
    case FieldKind::StringList:
      return "list of strings";
    case FieldKind::Vector3List:
      return "list of vector3";
    case FieldKind::ColorList:
      return "list of colours";
    case FieldKind::RectList:
      return "list of rectangles";
    case FieldKind::AssetList:
      return "list of assets";
    case FieldKind::ObjectList:
      return "list of object references";
    case FieldKind::ComponentList:
      return "list of component references";
    case FieldKind::Custom:
      return "structured value";
  }
  return "value";
}

std::string FieldInfo::RefTypeName() const {
  if (refClass == typeid(void)) return {};
  const TypeInfo* info = TypeRegistry::Find(refClass);
  return info ? info->name : std::string(refClass.name());
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  if (field == "enabled") return &TypeRegistry::EnabledField();
  return nullptr;
}

const MethodHandler* TypeInfo::FindMethod(std::string_view name) const {
  for (const MethodHandler& m : methods)
    if (m.name == name) return &m;
  return nullptr;
}

TypeInfo& TypeRegistry::Reserve(const std::string& name, std::type_index type) {
  Tables& t = TheTables();
  std::unique_lock lock(t.mutex);
  auto& slot = t.byName[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = name;
  slot->type = type;
  slot->fields.clear();
  slot->methods.clear();
  t.byType[type] = slot.get();
  return *slot;
}

TypeInfo* TypeRegistry::Registered(std::type_index type) {
  Tables& t = TheTables();
  std::unique_lock lock(t.mutex);
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Tables& t = TheTables();
  std::shared_lock lock(t.mutex);
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  Tables& t = TheTables();
  std::shared_lock lock(t.mutex);
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  Tables& t = TheTables();
  std::shared_lock lock(t.mutex);
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : t.byName) out.push_back(info.get());
  return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& info) {
  std::unique_ptr<Component> c = info.create();
  c->type_ = &info;
  c->hooks_ = info.hooks;
  return c;
}

int TypeRegistry::MessageId(std::string_view name) {
  Tables& t = TheTables();
  std::shared_lock lock(t.mutex);
  auto it = t.messages.find(std::string(name));
  return it == t.messages.end() ? -1 : it->second;
}

int TypeRegistry::InternMessage(const MessageDeclaration& message) {
  Tables& t = TheTables();
  int id = 0;
  MessageArg first = message.arg();
  {
    std::unique_lock lock(t.mutex);
    auto [it, added] = t.messages.emplace(message.name(), static_cast<int>(t.messages.size()));
    id = it->second;
    if (added) t.messageArgs.push_back(message.arg());
    first = t.messageArgs[id];
  }
  // Two declarations of one name disagree; the first one used stands.
  if (first != message.arg())
    Log::Error(std::string("message ") + message.name() + " is declared to carry " +
               MessageArgName(first) + " and " + MessageArgName(message.arg()));
  return id;
}

std::optional<MessageArg> TypeRegistry::MessageArgOf(std::string_view name) {
  Tables& t = TheTables();
  std::shared_lock lock(t.mutex);
  auto it = t.messages.find(std::string(name));
  if (it == t.messages.end()) return std::nullopt;
  return t.messageArgs[it->second];
}

int MessageDeclaration::Resolve() const {
  int id = TypeRegistry::InternMessage(*this);
  id_.store(id, std::memory_order_relaxed);
  return id;
}

const char* MessageArgName(MessageArg arg) {
  return arg == MessageArg::Int ? "an integer" : "nothing";
}

namespace {
// The flag itself is private; writers go through this shadow and `changed` hands it to
// SetEnabled, so OnEnable and OnDisable run as the game would see them.
bool& EnabledShadow() {
  thread_local bool shadow = true;
  return shadow;
}
}  // namespace

const FieldInfo& TypeRegistry::EnabledField() {
  static const FieldInfo field = [] {
    FieldInfo f;
    f.name = "enabled";
    f.kind = FieldKind::Bool;
    f.address = [](void* owner) -> void* {
      EnabledShadow() = static_cast<Component*>(owner)->enabled();
      return &EnabledShadow();
    };
    f.changed = [](void* owner) { static_cast<Component*>(owner)->SetEnabled(EnabledShadow()); };
    return f;
  }();
  return field;
}

}  // namespace cw
