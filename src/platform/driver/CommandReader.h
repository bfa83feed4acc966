#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace cw {

// The driver's input, taken so that no line costs more than its length: a line longer than
// Driver::Limits::kMaxLineBytes is skipped without being kept, nesting deeper than
// limits::kJsonDepth is refused, and a number beyond a double is an error like any
// syntax error rather than an exception out of the parser.
class CommandReader {
 public:
  enum class Line { Read, TooLong, End };

  // The next line, without its newline and a trailing carriage return. TooLong: the line was
  // longer than the limit and has been read past and dropped. End: no more input.
  static Line Next(std::istream& in, std::string* line);

  // One line as JSON; false with a short reason (never the line itself) when it is not.
  static bool Parse(const std::string& line, nlohmann::json* out, std::string* error);
};

}  // namespace cw
