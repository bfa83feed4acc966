/*
 * Holds the component descriptions, found by name or by C++ type, together with the table of
 * interned message names. Registration reserves a description and fills it in; creation then
 * builds a component from it and stamps it with its type and hooks. Messages get small integer ids
 * that index both the argument table here and each description's handler list. Lookups by name or
 * type share a reader lock, while changes to the tables take it exclusively.
 */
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
  // Owns the descriptions; the unique_ptr keeps each address fixed, so byType, components and
  // callers can hold plain pointers.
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

namespace {

// How errors and the driver name each kind of field.
constexpr std::pair<FieldKind, const char*> kKindNames[] = {
    {FieldKind::Bool, "bool"},
    {FieldKind::Int, "int"},
    {FieldKind::Float, "float"},
    {FieldKind::String, "string"},
    {FieldKind::Vector2, "vector2"},
    {FieldKind::Vector3, "vector3"},
    {FieldKind::Quaternion, "quaternion"},
    {FieldKind::Color, "colour"},
    {FieldKind::Rect, "rectangle"},
    {FieldKind::Asset, "asset"},
    {FieldKind::Enum, "enumeration"},
    {FieldKind::Object, "object reference"},
    {FieldKind::Component, "component reference"},
    {FieldKind::BoolList, "list of bools"},
    {FieldKind::IntList, "list of ints"},
    {FieldKind::FloatList, "list of floats"},
    {FieldKind::StringList, "list of strings"},
    {FieldKind::Vector3List, "list of vector3"},
    {FieldKind::ColorList, "list of colours"},
    {FieldKind::RectList, "list of rectangles"},
    {FieldKind::AssetList, "list of assets"},
    {FieldKind::ObjectList, "list of object references"},
    {FieldKind::ComponentList, "list of component references"},
    {FieldKind::Custom, "structured value"},
};

}  // namespace

const char* FieldKindName(FieldKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "value";
}

std::string FieldInfo::RefTypeName() const {
  if (refClass == typeid(void)) return {};
  const TypeInfo* info = TypeRegistry::Find(refClass);
  // A class that is not registered falls back to the compiler's own type name, which may be
  // mangled.
  return info ? info->name : std::string(refClass.name());
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  // Checked after the declared fields, so a class that registers its own "enabled" field wins over
  // the built-in one.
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
  // A name registered again reuses its description, so pointers handed out earlier stay valid; its
  // fields and methods are emptied for the new declaration.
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
  // The component keeps this address, so the description has to outlive it.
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
    // The id is the table size before insertion: with three names stored, a fourth gets id 3 and
    // its argument lands at messageArgs[3]. A known name keeps its old id and must add no
    // argument, or later ids would no longer match their entries.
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
  // Relaxed order is enough: threads that resolve the same message at once get the same id from
  // the locked table.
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
  // One per thread, so a write on one thread cannot overwrite another's pending value.
  thread_local bool shadow = true;
  return shadow;
}
}  // namespace

// A write takes three steps on one thread: address loads the component's flag into the shadow, the
// caller stores through the pointer, and changed applies it. Finish them for one component before
// starting on another: after storing false for the first, asking for the address on an enabled
// second one sets the shadow back to true, and changed on the first would then pass true to
// SetEnabled.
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
