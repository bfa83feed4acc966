#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace cw {

// A track file's JSON tree that remembers where each value was written, so that an error can
// name the line and column. Reading refuses, with one error, what no track file needs: more
// than track_limits::kMaxFileBytes, nesting deeper than kMaxDepth, a string longer than
// kMaxTextLength and a key given twice in one object.
class TrackJson {
 public:
  // On failure `error` reads "line:column: where: what".
  bool Parse(const std::string& text, std::string* error);

  const nlohmann::json& root() const { return root_; }
  // "line:column" of a value of the tree (of its key, for an object's member; of its opening
  // bracket, for a list or an object inside a list), or "" where none was recorded.
  std::string Where(const nlohmann::json& value) const;
  // "line:column" of a byte of the text (counted from 0).
  std::string WhereByte(std::size_t offset) const;

 private:
  friend class TrackSax;
  std::string text_;
  nlohmann::json root_;
  std::unordered_map<const nlohmann::json*, std::size_t> offsets_;
};

// A value as an error quotes it: its JSON text, cut short past a few dozen characters.
std::string QuoteShort(const nlohmann::json& value);

}  // namespace cw
