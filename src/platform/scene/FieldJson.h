#pragma once

// Inside the engine only: the one translation between registered fields and JSON, shared by
// the scene loader, the driver and the process-wide field table.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/base/Limits.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Text from a file as an error line quotes it: the first `max` characters and "...", cut
// between UTF-8 characters.
std::string ShortenForError(std::string_view text, std::size_t max = limits::kQuotedChars);

// Remembers, per object, the first component of each class a reference asks for, so that many
// references into one crowded object cost one walk over its components. For objects whose
// components no longer change: the loader keeps one per build and asks it only about objects
// already built whole.
class ComponentIndex {
 public:
  Component* Named(const GameObject& object, const std::string& typeName);
  // The first component the field accepts.
  Component* FirstFor(const GameObject& object, const FieldInfo& field);

 private:
  struct Found {
    std::unordered_map<std::string, Component*> byName;
    bool named = false;  // byName holds every class on the object
    std::unordered_map<std::type_index, Component*> byClass;
  };
  std::unordered_map<const GameObject*, Found> objects_;
};

// Turns a reference path into an object; returns nullptr and sets the error when nothing
// answers to it.
using ObjectResolver = std::function<GameObject*(const std::string& path, std::string* error)>;

// The value as JSON: numbers, strings, booleans; vectors, quaternions, colours and rectangles
// as arrays; enumerations by name; assets by id; references as the object's path (null for
// none).
nlohmann::json FieldToJson(const FieldInfo& field, void* owner);

// Writes the value and then runs the field's `changed` hook. References take a path string or
// { "ref": path, "component": type }; a component reference with no "component" takes the
// first component of the field's class on that object. Fails (leaving the field as it was)
// with an error that names what was expected; lists longer than limits::kListLength and
// strings longer than limits::kStringBytes are refused. `index`, when given, answers which
// component a reference means.
bool FieldFromJson(const FieldInfo& field, void* owner, const nlohmann::json& value,
                   const ObjectResolver& resolve, std::string* error,
                   ComponentIndex* index = nullptr);

}  // namespace cw
