#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TypeRegistry.h"

namespace cw {

// The game's process-wide fields ("GameManager.isBoss", "LoadLevel.LevelName"), registered by
// their dotted names so that the driver can read and write them. They outlive every scene and
// are never saved.
class StaticFields {
 public:
  template <class T>
  static void Register(const std::string& name, T* value) {
    FieldInfo f;
    f.name = name;
    detail::FillKind<T>(f);
    f.address = [value](void*) -> void* { return value; };
    Add(std::move(f));
  }
  static const FieldInfo* Find(std::string_view name);
  static std::vector<std::string> Names();

 private:
  static void Add(FieldInfo field);
};

}  // namespace cw
