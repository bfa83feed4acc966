/*
 * Turns a material asset name into a surface description in two layers. The name picks a starting
 * look first: a known colour, else one of the presets, else the plain defaults with `known` set to
 * false. The parameters are then laid over that look, each using the value chosen so far as its
 * fallback, so a parameter that is left out changes nothing.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cstdlib>

#include "platform/render/AssetName.h"

namespace cw {

namespace {

// One number tiles both axes, "2" giving (2, 2), while "2,3" gives (2, 3). If either half does not
// start with a number, as in "2,", the whole value is refused and the fallback stands.
Vector2 ParseTiling(const std::string& text, Vector2 fallback) {
  auto comma = text.find(',');
  char* end = nullptr;
  if (comma == std::string::npos) {
    float v = std::strtof(text.c_str(), &end);
    return end != text.c_str() ? Vector2(v, v) : fallback;
  }
  std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
  float x = std::strtof(xs.c_str(), &end);
  if (end == xs.c_str()) return fallback;
  float y = std::strtof(ys.c_str(), &end);
  if (end == ys.c_str()) return fallback;
  return {x, y};
}

}  // namespace

MaterialDesc BuildMaterial(const std::string& assetId, bool* known) {
  AssetName a = AssetName::Parse(assetId);
  MaterialDesc m;
  bool found = true;
  if (auto named = NamedColor(a.name)) {
    m.color = *named;
  } else if (a.name == "standard" || a.name == "default" || a.name.empty()) {
  } else if (a.name == "unlit") {
    m.color = Color::White();
    m.unlit = true;
  } else if (a.name == "glass") {
    m.color = {0.55f, 0.7f, 0.85f, 0.35f};
    m.gloss = 0.95f;
  } else if (a.name == "chrome") {
    m.color = {0.75f, 0.76f, 0.78f, 1};
    m.gloss = 1.0f;
  } else if (a.name == "rubber") {
    m.color = {0.08f, 0.08f, 0.09f, 1};
    m.gloss = 0.05f;
  } else if (a.name == "asphalt") {
    m.color = Color::White();
    m.texture = "texture/noise?color=0.22,0.22,0.24,1&amount=0.06";
    m.gloss = 0.05f;
  } else if (a.name == "grass") {
    m.color = Color::White();
    m.texture = "texture/noise?color=0.22,0.48,0.2,1&amount=0.08&seed=2";
    m.gloss = 0.0f;
  } else if (a.name == "sand") {
    m.color = Color::White();
    m.texture = "texture/noise?color=0.8,0.7,0.5,1&amount=0.05&seed=3";
    m.gloss = 0.0f;
  } else {
    found = false;
  }
  m.color = a.ColorParam("color", m.color);
  if (a.Has("texture")) {
    std::string t = a.String("texture", "white");
    // "white" and "texture/white" both end up as the asset id "texture/white".
    m.texture = t.rfind("texture/", 0) == 0 ? t : "texture/" + t;
  }
  m.tiling = ParseTiling(a.String("tiling", ""), m.tiling);
  m.gloss = std::clamp(a.Float("gloss", m.gloss), 0.0f, 1.0f);
  m.emission = a.ColorParam("emission", m.emission);
  m.unlit = a.Bool("unlit", m.unlit);
  if (known) *known = found;
  return m;
}

}  // namespace cw
