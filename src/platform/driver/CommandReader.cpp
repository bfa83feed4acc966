/*
 * Splits the driver's input into lines and turns a line into JSON, with a length limit on both
 * steps. Next takes bytes straight from the stream buffer up to a newline, and Parse maps each
 * fault to a short message.
 */
#include "platform/driver/CommandReader.h"

#include <istream>

#include "platform/base/JsonText.h"
#include "platform/base/Limits.h"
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
      // Reading from the buffer bypasses the stream's own state, so the end is recorded by hand;
      // the next call then stops at good().
      in.setstate(std::ios::eofbit);
      // A last line without a newline is still returned; End means not one byte was left.
      if (!any) return Line::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (tooLong) continue;
    if (line->size() >= Driver::Limits::kMaxLineBytes) {
      // The memory is released, but reading goes on to the newline so that the next call starts on
      // a fresh line.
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
  // Checked again because Handle passes its line here without going through Next.
  if (line.size() > Driver::Limits::kMaxLineBytes) {
    *error = "the line is longer than " + std::to_string(Driver::Limits::kMaxLineBytes) + " bytes";
    return false;
  }
  JsonText::Result read = JsonText::Parse(line, out);
  switch (read.fault) {
    case JsonText::Fault::None:
      break;
    case JsonText::Fault::Syntax:
      *error = "the line is not JSON (at byte " + std::to_string(read.byte) + ")";
      return false;
    case JsonText::Fault::NumberTooLarge:
      *error = "the line holds a number too large for a double";
      return false;
    case JsonText::Fault::TooDeep:
      *error = "the line nests arrays and objects deeper than " +
               std::to_string(limits::kJsonDepth) + " levels";
      return false;
  }
  return true;
}

}  // namespace cw
