/*
 * Keeps one table of process-wide fields by name, each entry pairing a field's description with
 * the callback that restores its default. Registration, lookups, resets and visits go through it
 * under a single mutex. Callbacks run with that mutex held, so a reset or visitor must not call
 * back into StaticFields.
 */
#include "platform/core/StaticFields.h"

#include <map>
#include <mutex>

namespace cw {
namespace {
struct Entry {
  FieldInfo field;
  std::function<void()> reset;
};
struct Table {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> fields;
};
Table& TheTable() {
  static Table table;
  return table;
}
bool IsReference(FieldKind kind) {
  return kind == FieldKind::Object || kind == FieldKind::ObjectList ||
         kind == FieldKind::Component || kind == FieldKind::ComponentList;
}
}  // namespace

void StaticFields::Add(FieldInfo field, std::function<void()> reset) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // The key is copied first because the right side of the assignment runs before the index and
  // moves the field, name included.
  std::string name = field.name;
  t.fields[name] = {std::move(field), std::move(reset)};
}

const FieldInfo* StaticFields::Find(std::string_view name) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.fields.find(name);
  // The pointer stays good after the lock is released, because map nodes do not move when others
  // are added.
  return it == t.fields.end() ? nullptr : &it->second.field;
}

std::vector<std::string> StaticFields::Names() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> out;
  for (const auto& [name, entry] : t.fields) out.push_back(name);
  return out;
}

void StaticFields::ResetAll() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  for (auto& [name, entry] : t.fields) entry.reset();
}

void StaticFields::ForEachReference(
    const std::function<void(const FieldInfo&, void* slot)>& visit) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  for (auto& [name, entry] : t.fields)
    if (IsReference(entry.field.kind)) visit(entry.field, entry.field.address(nullptr));
}

}  // namespace cw
