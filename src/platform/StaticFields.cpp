/*
 * Keeps the registered fields in one mutex-guarded map, created on first use so that registration
 * can run during static initialisation.
 */
#include "platform/StaticFields.h"

#include <map>
#include <mutex>

namespace cw {
namespace {
struct Table {
  std::mutex mutex;
  std::map<std::string, FieldInfo, std::less<>> fields;
};
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

void StaticFields::Add(FieldInfo field) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::string name = field.name;
  t.fields[name] = std::move(field);
}

const FieldInfo* StaticFields::Find(std::string_view name) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.fields.find(name);
  // The pointer stays valid after the lock ends, since map nodes do not move and none is erased;
  // adding the same name again overwrites the entry it points to.
  return it == t.fields.end() ? nullptr : &it->second;
}

std::vector<std::string> StaticFields::Names() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> out;
  for (const auto& [name, f] : t.fields) out.push_back(name);
  return out;
}

}  // namespace cw
