#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace cw {

// What one field of a driver command may hold: its type and, for numbers, the inclusive range;
// for strings, the most bytes.
struct FieldRule {
  enum class Type { Text, Flag, Number, Whole, NumberOrNull, Value };
  const char* key = "";
  Type type = Type::Value;
  double min = 0.0;
  double max = 0.0;

  static FieldRule Text(const char* key, std::size_t maxBytes);
  static FieldRule Flag(const char* key);
  static FieldRule Number(const char* key, double min, double max);
  // A whole number; 3.0 is taken, as some writers give every number a fraction.
  static FieldRule Whole(const char* key, double min, double max);
  static FieldRule NumberOrNull(const char* key, double min, double max);
  // Any JSON value; its reader decides (a field's value for set, pref.set's by its kind).
  static FieldRule Value(const char* key);
};

// One command's fields, checked against the command's rules before the command runs, so every
// command refuses the same faults the same way; the first fault names the field.
class CommandFields {
 public:
  CommandFields(const nlohmann::json& command, const std::vector<FieldRule>& rules,
                std::string* error);

  // Every field but "cmd" is one the command knows (a misspelt field would otherwise be ignored
  // and the command run with its default) and holds what its rule allows.
  bool Validate(const std::string& commandName);
  // One value against a rule, for a field whose rule depends on another field.
  bool Check(const FieldRule& rule, const nlohmann::json& value);

  bool Has(const char* key) const { return c_.contains(key); }
  const nlohmann::json& Raw(const char* key) const { return c_.at(key); }
  bool Require(const char* key);
  template <class T>
  bool Get(const char* key, T* out) {
    return Require(key) && Read(key, out);
  }
  // Leaves `out` as it was when the field is absent.
  template <class T>
  bool Optional(const char* key, T* out) {
    return !Has(key) || Read(key, out);
  }
  bool Fail(const std::string& why);

  // Text for an error line: quoted, and cut short (at a character boundary) when long, so an
  // error never repeats a huge value whole.
  static std::string Quote(std::string_view text);
  static std::string Shorten(std::string_view text, std::size_t maxBytes);

 private:
  bool Wrong(const char* key, const std::string& expected);
  bool InRange(const FieldRule& rule, double value);
  bool Read(const char* key, std::string* out);
  bool Read(const char* key, bool* out);
  bool Read(const char* key, double* out);
  bool Read(const char* key, int* out);

  const nlohmann::json& c_;
  const std::vector<FieldRule>& rules_;
  std::string* error_;
};

}  // namespace cw
