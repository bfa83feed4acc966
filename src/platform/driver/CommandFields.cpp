/*
 * Checks the fields of one JSON command against a list of rules and reads them out as typed
 * values. Validate sends each field through Check to its rule, while Get and Optional look for the
 * field and pass on to a Read overload that tests the type again. Refusals end in Fail, which
 * fills the caller's error string and returns false, so a failed check can be returned directly.
 * Validate does not notice an absent field; Require and Get do.
 */
#include "platform/driver/CommandFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace cw {

using json = nlohmann::json;

namespace {

// Quoted values in errors stop after this many bytes.
constexpr std::size_t kQuoteBytes = 64;

// Ten significant digits are enough to show both limits of a 32-bit int in full, and %g drops
// trailing zeros, so 216000.0 reads as 216000.
std::string Decimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The value as a double when it is a finite number; NaN otherwise.
double NumberOf(const json& v) {
  if (!v.is_number()) return std::numeric_limits<double>::quiet_NaN();
  double d = v.get<double>();
  return std::isfinite(d) ? d : std::numeric_limits<double>::quiet_NaN();
}

// Stored integers pass at once; a floating value passes when it equals its own floor, so 3.0 is
// whole and 3.5 is not.
bool IsWhole(const json& v) {
  if (v.is_number_integer()) return true;
  double d = NumberOf(v);
  return std::isfinite(d) && d == std::floor(d);
}

}  // namespace

// The byte limit travels in `max` as a double, and Check compares the string's size with it there.
FieldRule FieldRule::Text(const char* key, std::size_t maxBytes) {
  return {key, Type::Text, 0.0, static_cast<double>(maxBytes)};
}
FieldRule FieldRule::Flag(const char* key) {
  return {key, Type::Flag, 0.0, 0.0};
}
FieldRule FieldRule::Number(const char* key, double min, double max) {
  return {key, Type::Number, min, max};
}
FieldRule FieldRule::Whole(const char* key, double min, double max) {
  return {key, Type::Whole, min, max};
}
FieldRule FieldRule::NumberOrNull(const char* key, double min, double max) {
  return {key, Type::NumberOrNull, min, max};
}
FieldRule FieldRule::Value(const char* key) {
  return {key, Type::Value, 0.0, 0.0};
}

// Keeps references to the command and the rules, so both must outlive this object; `error` must
// not be null, since Fail writes through it unchecked.
CommandFields::CommandFields(const json& command, const std::vector<FieldRule>& rules,
                             std::string* error)
    : c_(command), rules_(rules), error_(error) {}

bool CommandFields::Validate(const std::string& commandName) {
  for (const auto& [key, value] : c_.items()) {
    if (key == "cmd") continue;
    auto rule = std::find_if(rules_.begin(), rules_.end(),
                             [&key = key](const FieldRule& r) { return key == r.key; });
    if (rule == rules_.end()) return Fail(commandName + " has no field " + Quote(key));
    if (!Check(*rule, value)) return false;
  }
  return true;
}

bool CommandFields::Check(const FieldRule& rule, const json& value) {
  using Type = FieldRule::Type;
  switch (rule.type) {
    case Type::Text: {
      if (!value.is_string()) return Wrong(rule.key, "a string");
      // This counts bytes, not characters: a two-byte UTF-8 letter uses up two of the limit.
      std::size_t size = value.get_ref<const std::string&>().size();
      if (static_cast<double>(size) > rule.max)
        return Wrong(rule.key,
                     "at most " + Decimal(rule.max) + " bytes long, not " + std::to_string(size));
      return true;
    }
    case Type::Flag:
      return value.is_boolean() || Wrong(rule.key, "true or false");
    case Type::Number:
      // The type is settled before the range, because a NaN fails both comparisons in InRange and
      // would be reported as out of range.
      if (!std::isfinite(NumberOf(value))) return Wrong(rule.key, "a number");
      return InRange(rule, NumberOf(value));
    case Type::NumberOrNull:
      if (value.is_null()) return true;
      if (!std::isfinite(NumberOf(value))) return Wrong(rule.key, "a number or null");
      return InRange(rule, NumberOf(value));
    case Type::Whole:
      if (!IsWhole(value)) return Wrong(rule.key, "a whole number");
      return InRange(rule, NumberOf(value));
    case Type::Value:
      return true;
  }
  // Reached only by a type outside the enumerators, as each case above returns.
  return true;
}

bool CommandFields::InRange(const FieldRule& rule, double value) {
  if (value >= rule.min && value <= rule.max) return true;
  // With a minimum of 0, -1 gives "must not be negative"; 300000 against 0 to 216000 gives "must
  // be from 0 to 216000, not 300000".
  if (rule.min == 0.0 && value < 0.0) return Wrong(rule.key, "not be negative");
  return Wrong(rule.key, "from " + Decimal(rule.min) + " to " + Decimal(rule.max) + ", not " +
                             Decimal(value));
}

// A field that is present but null counts as present here; Read then judges its type.
bool CommandFields::Require(const char* key) {
  return Has(key) || Fail(std::string("missing field ") + Quote(key));
}

bool CommandFields::Fail(const std::string& why) {
  *error_ = why;
  return false;
}

std::string CommandFields::Shorten(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The text is longer than maxBytes here, so text[cut] is a valid byte: the first one to be
  // dropped. If it continues a character that began at byte 63, a cut at 64 moves back to 63. The
  // suffix comes on top of maxBytes.
  std::size_t cut = maxBytes;
  // Back to the start of a character, so the cut leaves no half of one.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out(text.substr(0, cut));
  out.append("... (");
  out.append(std::to_string(text.size()));
  out.append(" bytes)");
  return out;
}

std::string CommandFields::Quote(std::string_view text) {
  // Appended rather than concatenated: GCC 12 at -O3 sees a false overlap in "'" + text.
  std::string shown = Shorten(text, kQuoteBytes);
  std::string out;
  out.reserve(shown.size() + 2);
  out.push_back('\'');
  out.append(shown);
  out.push_back('\'');
  return out;
}

bool CommandFields::Wrong(const char* key, const std::string& expected) {
  std::string why = "field ";
  why.append(Quote(key));
  // rfind with position 0 tests for a prefix, so an expectation that starts with "not " brings its
  // own verb.
  why.append(expected.rfind("not ", 0) == 0 ? " must " : " must be ");
  why.append(expected);
  return Fail(why);
}

bool CommandFields::Read(const char* key, std::string* out) {
  // at() throws when the key is absent, so Get and Optional look for the field before they call
  // Read.
  const json& v = c_.at(key);
  if (!v.is_string()) return Wrong(key, "a string");
  *out = v.get<std::string>();
  return true;
}

bool CommandFields::Read(const char* key, bool* out) {
  const json& v = c_.at(key);
  if (!v.is_boolean()) return Wrong(key, "true or false");
  *out = v.get<bool>();
  return true;
}

bool CommandFields::Read(const char* key, double* out) {
  // Null is refused here, even for a NumberOrNull field; its reader has to look at Raw for null
  // first.
  double d = NumberOf(c_.at(key));
  if (!std::isfinite(d)) return Wrong(key, "a number");
  *out = d;
  return true;
}

bool CommandFields::Read(const char* key, int* out) {
  const json& v = c_.at(key);
  if (!IsWhole(v)) return Wrong(key, "a whole number");
  double d = NumberOf(v);
  // The range is tested before the cast, since converting a double outside int's range is
  // undefined behaviour.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
    return Wrong(key, "a whole number in the range of an int");
  *out = static_cast<int>(d);
  return true;
}

}  // namespace cw
