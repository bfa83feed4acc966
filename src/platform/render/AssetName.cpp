/*
 * Splits an asset id such as "mesh/road?width=4&closed" into a kind, a name and text parameters,
 * and turns those texts into numbers, flags, colours and points on request. Parse only cuts the
 * string; a value is not checked until a typed getter reads it, and one that does not convert
 * gives the caller's fallback instead of an error. Colours go through ParseColor, which tries hex,
 * then names (the fixed table before the current theme), then comma-separated numbers.
 */
#include "platform/render/AssetName.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/ui/Theme.h"

namespace cw {

namespace {

// "nan", "inf" and numbers past a float read as no number: no size, colour or point means one,
// and the builders turn their parameters into pixel counts, where such a value has no integer.
std::optional<float> ToFloat(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // The whole text must be used up, so "4px" is no number. strtof skips leading spaces but not
  // trailing ones: " 4" reads as 4, "4 " fails.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Empty text gives no parts, and a trailing separator adds none: "1,2," gives two parts, while
// "1,,2" gives three with an empty one in the middle.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) out.push_back(part);
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

AssetName AssetName::Parse(const std::string& id) {
  AssetName out;
  std::string path = id;
  std::string query;
  // The query is cut off first, so a slash inside a parameter value is never taken for the one
  // after the kind.
  if (auto q = id.find('?'); q != std::string::npos) {
    path = id.substr(0, q);
    query = id.substr(q + 1);
  }
  if (auto slash = path.find('/'); slash != std::string::npos) {
    out.kind = path.substr(0, slash);
    out.name = path.substr(slash + 1);
  } else {
    out.name = path;
  }
  for (const std::string& pair : Split(query, '&')) {
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    if (eq == std::string::npos) {
      out.params[pair] = "1";  // a bare flag: "?closed"
    } else {
      // Only the first '=' divides, so a value may contain more of them. A repeated key keeps its
      // last value.
      out.params[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
  }
  return out;
}

float AssetName::Float(const std::string& key, float fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  return ToFloat(it->second).value_or(fallback);
}

int AssetName::Int(const std::string& key, int fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  int v = 0;
  const std::string& s = it->second;
  // Stricter than Float: a leading space, a '+', a fraction such as "4.0" or a number too large
  // for int all give the fallback.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return fallback;
  return v;
}

bool AssetName::Bool(const std::string& key, bool fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  const std::string& s = it->second;
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return fallback;
}

Color AssetName::ColorParam(const std::string& key, Color fallback) const {
  auto it = params.find(key);
  if (it == params.end()) return fallback;
  return ParseColor(it->second).value_or(fallback);
}

std::string AssetName::String(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  // A key present with an empty value returns the empty string, not the fallback.
  return it == params.end() ? fallback : it->second;
}

const std::map<std::string, Color>& NamedColors() {
  static const std::map<std::string, Color> table = {
      {"black", {0, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"clear", {0, 0, 0, 0}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"darkgrey", {0.2f, 0.2f, 0.22f, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.55f, 0.1f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      // Ground and sky, for scenery put together from names.
      {"asphalt", {0.18f, 0.18f, 0.2f, 1}},
      {"grass", {0.22f, 0.5f, 0.2f, 1}},
      {"sand", {0.82f, 0.72f, 0.5f, 1}},
      {"sky", {0.45f, 0.65f, 0.9f, 1}},
  };
  return table;
}

std::optional<Color> NamedColor(const std::string& name) {
  // The built-in table is searched first, so a theme can add names but not redefine "red".
  if (auto it = NamedColors().find(name); it != NamedColors().end()) return it->second;
  // A game's own colour names come with its theme.
  const std::map<std::string, Color>& themed = Theme::Current().colors;
  if (auto it = themed.find(name); it != themed.end()) return it->second;
  return std::nullopt;
}

std::optional<Color> ParseColor(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    std::string hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Each pair of digits is one channel: "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and 0.
    // With six digits alpha stays at 1.
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  if (auto named = NamedColor(text)) return named;
  std::vector<std::string> parts = Split(text, ',');
  // This also keeps the loop below within the four elements of c.
  if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto v = ToFloat(parts[i]);
    if (!v) return std::nullopt;
    c[i] = *v;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

std::vector<Vector3> ParsePoints(const std::string& text) {
  std::vector<Vector3> out;
  for (const std::string& p : Split(text, ';')) {
    std::vector<std::string> xyz = Split(p, ',');
    // One malformed point discards the whole list, including an empty piece between two
    // semicolons; a single trailing semicolon is harmless.
    if (xyz.size() != 3) return {};
    auto x = ToFloat(xyz[0]), y = ToFloat(xyz[1]), z = ToFloat(xyz[2]);
    if (!x || !y || !z) return {};
    out.push_back({*x, *y, *z});
  }
  return out;
}

}  // namespace cw
