#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

// The procedural resources are chosen by their asset names: "kind/name?key=value&key=value".
// The part before '?' picks the builder, the parameters tune it; unknown keys are ignored so
// that an older build still draws a newer scene.
struct AssetName {
  std::string kind;  // "mesh", "texture", "material", "audio"
  std::string name;  // may itself contain '/', as in "icon/star"
  std::map<std::string, std::string> params;

  static AssetName Parse(const std::string& id);

  bool Has(const std::string& key) const { return params.count(key) > 0; }
  float Float(const std::string& key, float fallback) const;
  int Int(const std::string& key, int fallback) const;
  bool Bool(const std::string& key, bool fallback) const;
  Color ColorParam(const std::string& key, Color fallback) const;
  std::string String(const std::string& key, const std::string& fallback) const;
};

// "1,0,0,1" or "1,0,0" (0..1), "#ff8000" or "#ff800080", or a name (see NamedColor).
std::optional<Color> ParseColor(const std::string& text);
// The engine's own colour names, which textures and materials share.
const std::map<std::string, Color>& NamedColors();
// An engine colour name, else one the theme in force adds (a game's palette); nothing when
// neither knows it.
std::optional<Color> NamedColor(const std::string& name);
// "x,y,z;x,y,z;..." for curves.
std::vector<Vector3> ParsePoints(const std::string& text);

}  // namespace cw
