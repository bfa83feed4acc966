#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace cw {

// One parsed file and the line of each value an error may point at: every member value (at
// the line of its key) and every object or array inside an array (at its opening bracket).
struct SceneDocument {
  std::string file;
  nlohmann::json root;
  std::unordered_map<const nlohmann::json*, int> lines;

  int LineOf(const nlohmann::json& value) const {
    auto it = lines.find(&value);
    return it == lines.end() ? 0 : it->second;
  }
};

// Parses a scene or prefab file, refusing what the loader's limits refuse (the file's size,
// nesting, keys repeated in one object, strings, lists, objects and components past their
// counts) with one error that names the file and the line.
bool ParseSceneDocument(const std::string& text, SceneDocument* doc, std::string* error);

// Reads a file for the loader; a file too large to be a scene is refused before it is read.
bool ReadSceneFile(const std::string& path, std::string* text, std::string* why);

}  // namespace cw
