#include "platform/driver/CommandReader.h"

#include <istream>

#include "platform/driver/Driver.h"

namespace cw {

using json = nlohmann::json;

CommandReader::Line CommandReader::Next(std::istream& in, std::string* line) {
  line->clear();
  std::streambuf* source = in.rdbuf();
  if (!in.good() || !source) return Line::End;
  bool any = false, tooLong = false;
  while (true) {
    int c = source->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (!any) return Line::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (tooLong) continue;
    if (line->size() >= Driver::Limits::kMaxLineBytes) {
      tooLong = true;
      line->clear();
      line->shrink_to_fit();
      continue;
    }
    line->push_back(static_cast<char>(c));
  }
  if (tooLong) return Line::TooLong;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return Line::Read;
}

bool CommandReader::Parse(const std::string& line, json* out, std::string* error) {
  if (line.size() > Driver::Limits::kMaxLineBytes) {
    *error = "the line is longer than " + std::to_string(Driver::Limits::kMaxLineBytes) + " bytes";
    return false;
  }
  // The parser walks nesting without recursion; what is built from it (comparisons, dumps)
  // does recurse, so a deep value is dropped as it is read and the line refused.
  bool tooDeep = false;
  json::parser_callback_t depthGuard = [&tooDeep](int depth, json::parse_event_t event, json&) {
    bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= Driver::Limits::kMaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  try {
    *out = json::parse(line, depthGuard);
  } catch (const json::parse_error& e) {
    *error = "the line is not JSON (at byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const json::exception&) {
    // The parser's only other complaint: a number too large for a double (1e999).
    *error = "the line holds a number too large for a double";
    return false;
  }
  if (tooDeep) {
    *error = "the line nests arrays and objects deeper than " +
             std::to_string(Driver::Limits::kMaxDepth) + " levels";
    return false;
  }
  return true;
}

}  // namespace cw
