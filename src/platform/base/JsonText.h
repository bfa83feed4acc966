#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cw {

// Reading JSON that comes from outside the program (a replay, a skin, a driver line) with the
// nesting bound of limits::kJsonDepth. nlohmann's parser walks nesting without recursion, but
// copying, comparing, dumping and most of the game's own walks over a value do recurse, so a
// value nested past the bound is dropped while it is read and the text refused.
class JsonText {
 public:
  enum class Fault { None, Syntax, NumberTooLarge, TooDeep };

  struct Result {
    Fault fault = Fault::None;
    std::size_t byte = 0;  // where a syntax error was found
    bool ok() const { return fault == Fault::None; }
    // A short reason for a person, never quoting the text: "not valid JSON (at byte 12)".
    std::string Why() const;
  };

  static Result Parse(std::string_view text, nlohmann::json* out);
};

}  // namespace cw
