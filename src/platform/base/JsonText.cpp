/*
 * Parses JSON under a nesting bound and turns the parser's exceptions into a Result, whose Why()
 * words the fault for a person.
 */
#include "platform/base/JsonText.h"

#include "platform/base/Limits.h"

namespace cw {

using nlohmann::json;

std::string JsonText::Result::Why() const {
  switch (fault) {
    case Fault::None:
      break;
    case Fault::Syntax:
      return "not valid JSON (at byte " + std::to_string(byte) + ")";
    case Fault::NumberTooLarge:
      return "a number too large for a double";
    case Fault::TooDeep:
      return "arrays and objects nest deeper than " + std::to_string(limits::kJsonDepth) +
             " levels";
  }
  return {};
}

JsonText::Result JsonText::Parse(std::string_view text, json* out) {
  Result result;
  json::parser_callback_t depthGuard = [&result](int depth, json::parse_event_t event, json&) {
    bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // The outermost value has depth 0, so 128 levels pass and the 129th is refused. Returning
    // false only drops that value; parsing goes on, and a later syntax error is reported instead
    // of TooDeep.
    if (opens && depth >= limits::kJsonDepth) {
      result.fault = Fault::TooDeep;
      return false;
    }
    return true;
  };
  json parsed;
  try {
    parsed = json::parse(text, depthGuard);
  } catch (const json::parse_error& e) {
    return {Fault::Syntax, e.byte};
  } catch (const json::exception&) {
    // The parser's only other complaint: a number beyond a double (1e999).
    return {Fault::NumberTooLarge, 0};
  }
  // On any fault *out keeps what it held before.
  if (result.ok()) *out = std::move(parsed);
  return result;
}

}  // namespace cw
