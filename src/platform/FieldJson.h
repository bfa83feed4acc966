#pragma once

// Inside the engine only: the one translation between registered fields and JSON, shared by
// the scene loader, the driver and the process-wide field table.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/TypeRegistry.h"

namespace cw {

class GameObject;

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
// with an error that names what was expected.
bool FieldFromJson(const FieldInfo& field, void* owner, const nlohmann::json& value,
                   const ObjectResolver& resolve, std::string* error);

}  // namespace cw
