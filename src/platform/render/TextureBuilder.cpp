/*
 * Turns an asset name and its parameters into pixels. BuildTexture parses the name and picks a
 * generator, which returns an image together with hints on border, smoothing and repeating. Icons
 * are distance fields, negative inside the shape, kept by name in a table that AddIconShape
 * extends; Rasterise turns such a field into alpha. Row 0 is the top of the image, while the
 * icons' own coordinates run from -1 to 1 with y upwards.
 */
#include "platform/render/TextureBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/render/AssetName.h"
#include "platform/render/IconShape.h"

namespace cw {

namespace {

// Clamping comes before the conversion, since noise can push a channel outside 0 to 1. 0.5 becomes
// 128 and 1.2 becomes 255.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// `t` is not clamped, so callers keep it within 0 to 1. Alpha is blended like the colour channels,
// without premultiplying.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The lower limit keeps later divisions by the size valid, and the upper one bounds the memory a
// name can ask for: size=0 gives 1 and size=5000 gives 2048.
int SizeParam(const AssetName& a, int fallback) {
  return std::clamp(a.Int("size", fallback), 1, 2048);
}

TextureData Solid(Color c) {
  TextureData t;
  t.image = Bitmap(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.image.Set(x, y, c);
  return t;
}

// Turns counter-clockwise when y points up.
Vector2 Rotate(Vector2 p, float degrees) {
  float a = degrees * math::kDeg2Rad;
  return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// The smaller of several distances is the union of the shapes, here three thick strokes. The other
// arrows reuse this one by changing the point they ask about.
float Arrow(Vector2 p) {  // pointing right
  float shaft = SdSegment(p, {-0.7f, 0}, {0.55f, 0}, 0.12f);
  float head1 = SdSegment(p, {0.7f, 0}, {0.15f, 0.55f}, 0.12f);
  float head2 = SdSegment(p, {0.7f, 0}, {0.15f, -0.55f}, 0.12f);
  return std::min({shaft, head1, head2});
}

float Cross(Vector2 p) {
  return std::min(SdBox(p, {0.75f, 0.13f}), SdBox(p, {0.13f, 0.75f}));
}

std::vector<Vector2> StarPoints() {
  std::vector<Vector2> v;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 0.85f : 0.36f;
    float a = (90.0f + 36.0f * static_cast<float>(i)) * math::kDeg2Rad;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
  }
  return v;
}

using Shape = IconShape;

// The engine's own shapes, then those the layers above add.
std::vector<std::pair<std::string, Shape>>& Shapes() {
  // The table is built on the first call, so shapes can be added even while other files' globals
  // are still being set up.
  static std::vector<std::pair<std::string, Shape>> table = {
      {"arrow-right", [](Vector2 p) { return Arrow(p); }},
      {"arrow-left",
       [](Vector2 p) {
         return Arrow({-p.x, p.y});
       }},
      {"arrow-up",
       [](Vector2 p) {
         // Swapping the axes turns the arrow: the point (0, 0.7) is looked up as (0.7, 0), which
         // is the tip.
         return Arrow({p.y, p.x});
       }},
      {"arrow-down",
       [](Vector2 p) {
         return Arrow({-p.y, p.x});
       }},
      {"play",
       [](Vector2 p) {
         return SdPolygon(p, {{-0.5f, -0.7f}, {0.75f, 0.0f}, {-0.5f, 0.7f}});
       }},
      {"pause",
       [](Vector2 p) {
         return std::min(SdBox(p - Vector2(-0.32f, 0), {0.17f, 0.65f}),
                         SdBox(p - Vector2(0.32f, 0), {0.17f, 0.65f}));
       }},
      {"close", [](Vector2 p) { return Cross(Rotate(p, 45.0f)); }},
      {"plus", [](Vector2 p) { return Cross(p); }},
      {"minus",
       [](Vector2 p) {
         return SdBox(p, {0.75f, 0.13f});
       }},
      {"check",
       [](Vector2 p) {
         return std::min(SdSegment(p, {-0.65f, 0.0f}, {-0.2f, -0.5f}, 0.13f),
                         SdSegment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.13f));
       }},
      {"star",
       [](Vector2 p) {
         // Kept between calls, as this function runs once for each pixel.
         static const std::vector<Vector2> star = StarPoints();
         return SdPolygon(p, star);
       }},
      {"lock",
       [](Vector2 p) {
         float body = SdRoundBox(p - Vector2(0, -0.3f), {0.62f, 0.45f}, 0.08f);
         Vector2 q = p - Vector2(0, 0.15f);
         float shackle = std::abs(glm::length(q) - 0.38f) - 0.1f;
         // Below its centre the ring is cut away, which leaves an arch standing on the body; the
         // body's top edge is at the same height, -0.3 + 0.45 = 0.15.
         if (q.y < 0) shackle = std::max(shackle, -q.y - 0.0f);
         return std::min(body, shackle);
       }},
      {"gear",
       [](Vector2 p) {
         float a = std::atan2(p.y, p.x);
         // The rim swings eight times round between 0.48 and 0.76. Multiplying by 3 before
         // clamping flattens the tops and gaps and steepens the sides into teeth.
         float teeth = 0.62f + 0.14f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
         float outer = glm::length(p) - teeth;
         float hole = 0.25f - glm::length(p);
         // The larger of two distances is what they have in common, here the toothed disc without
         // a centre hole of radius 0.25.
         return std::max(outer, hole);
       }},
      {"sound",
       [](Vector2 p) {
         float speaker = SdPolygon(p, {{-0.75f, -0.25f},
                                       {-0.4f, -0.25f},
                                       {0.05f, -0.65f},
                                       {0.05f, 0.65f},
                                       {-0.4f, 0.25f},
                                       {-0.75f, 0.25f}});
         Vector2 q = p - Vector2(0.05f, 0);
         float wave = std::abs(glm::length(q) - 0.55f) - 0.08f;
         // The two cuts leave of the ring only an arc to the right, inside a wedge that opens from
         // the speaker's mouth.
         wave = std::max(wave, 0.3f - q.x);
         wave = std::max(wave, std::abs(q.y) - q.x * 1.2f);
         return std::min(speaker, wave);
       }},
      {"circle", [](Vector2 p) { return glm::length(p) - 0.8f; }},
      {"ring", [](Vector2 p) { return std::abs(glm::length(p) - 0.68f) - 0.12f; }},
  };
  return table;
}

// Coverage of a distance field over the image, anti-aliased over one pixel.
TextureData Rasterise(int size, Color color, const Shape& shape) {
  TextureData t;
  t.image = Bitmap(size, size);
  // The image spans 2 units, so at size 64 a pixel is 0.03125 wide. Points are taken at pixel
  // centres, and y is flipped because rows run downwards.
  float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vector2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                1.0f - (static_cast<float>(y) + 0.5f) * pixel);
      float d = shape(p);
      // On the outline, where d is 0, coverage is one half; half a pixel inside it reaches 1 and
      // half a pixel outside 0.
      float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
      t.image.Set(x, y, {color.r, color.g, color.b, color.a * coverage});
    }
  }
  return t;
}

// Works in pixels from the image's centre, unlike the icons, so radius and border are pixel
// counts, each held to half the size.
TextureData Panel(const AssetName& a) {
  int size = SizeParam(a, 64);
  Color fill = a.ColorParam("color", Color::White());
  Color edge = a.ColorParam("borderColor", Color::Black());
  float radius = std::clamp(a.Float("radius", 12.0f), 0.0f, size * 0.5f);
  float line = std::clamp(a.Float("border", 0.0f), 0.0f, size * 0.5f);
  TextureData t;
  t.image = Bitmap(size, size);
  float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vector2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
      float d = SdRoundBox(p, {half, half}, radius);
      float outside = std::clamp(0.5f + d, 0.0f, 1.0f);
      // With a border of 4, a pixel 2 inside the rim gives 0.5 - 2 + 4, clamped to 1, and takes
      // the edge colour; one 10 inside gives 0 and takes the fill. Without a border this must be a
      // plain 0, or the rim would pick up a trace of the edge colour.
      float inEdge = line > 0 ? std::clamp(0.5f + d + line, 0.0f, 1.0f) : 0.0f;
      Color c = Mix(fill, edge, inEdge);
      c.a *= 1.0f - outside;
      t.image.Set(x, y, c);
    }
  }
  // Covers the corners and the line plus one pixel for the soft edge: radius 12 and border 4 give
  // 13. Further in there is only plain fill.
  t.border = static_cast<int>(std::ceil(std::max(radius, line))) + 1;
  return t;
}

// Scrambles the bits using unsigned wrap-around. Each step can be undone, so different inputs give
// different results; zero stays zero.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Reading outside the image gives a clear pixel, and Set ignores such writes, so callers need not
// check the edges. Pixels are four bytes each, row after row; widening y first keeps the index
// from overflowing an int.
Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

std::vector<std::string> IconShapes() {
  std::vector<std::string> names;
  for (const auto& [name, shape] : Shapes()) names.push_back(name);
  return names;
}

// Refuses an empty function and a name already in the table, so an existing shape cannot be
// replaced.
bool AddIconShape(const std::string& name, IconShape shape) {
  if (!shape) return false;
  for (const auto& [known, fn] : Shapes())
    if (known == name) return false;
  Shapes().emplace_back(name, std::move(shape));
  return true;
}

// A picture of a place: a sky fading to the horizon, a sun or moon, two ranges of hills and a
// road winding to the horizon; the hills' shape follows `seed`.
TextureData Landscape(const AssetName& a) {
  int size = SizeParam(a, 256);
  Color skyTop = a.ColorParam("sky", {0.25f, 0.5f, 0.85f, 1});
  Color horizon = a.ColorParam("horizon", {0.85f, 0.8f, 0.65f, 1});
  Color ground = a.ColorParam("ground", {0.3f, 0.55f, 0.25f, 1});
  Color sun = a.ColorParam("sun", {1.0f, 0.95f, 0.7f, 1});
  Color road = a.ColorParam("road", {0.2f, 0.2f, 0.22f, 1});
  float seed = static_cast<float>(a.Int("seed", 1));
  Vector2 sunAt{a.Float("sunX", 0.7f), a.Float("sunY", 0.28f)};
  const float horizonY = 0.58f;
  TextureData t;
  t.image = Bitmap(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // `v` grows downwards, so a smaller value is higher up. The layers are painted from back to
      // front: sky, sun, far hills, near hills and road, each over the one before.
      Color c = Mix(skyTop, horizon, std::clamp(v / horizonY, 0.0f, 1.0f));
      float toSun = glm::length(Vector2(u, v) - sunAt);
      // A full disc out to 0.09 and then a glow that fades by 0.16; at 0.125 it is half sun and
      // half sky.
      if (toSun < 0.09f)
        c = sun;
      else if (toSun < 0.16f)
        c = Mix(sun, c, (toSun - 0.09f) / 0.07f);
      float far = horizonY - 0.06f - 0.05f * std::sin(u * 9.0f + seed) -
                  0.03f * std::sin(u * 23.0f + seed * 2.0f);
      float nearRange = horizonY + 0.02f - 0.07f * std::sin(u * 5.0f + seed * 3.0f);
      if (v > far) c = Mix(horizon, ground, 0.45f);
      if (v > nearRange) c = Mix(ground, Color::Black(), 0.15f * (1.0f - v));
      if (v > std::max(nearRange, horizonY)) {
        // The road: narrow at the horizon, wide at the bottom, swinging side to side.
        float depth = (v - horizonY) / (1.0f - horizonY);
        // The swing dies away towards the viewer: at the bottom depth is 1, the centre is 0.5 and
        // the half width 0.32, so the road spans 0.18 to 0.82.
        float centre = 0.5f + 0.18f * std::sin(depth * 4.0f + seed) * (1.0f - depth);
        float half = 0.02f + 0.3f * depth;
        float off = std::abs(u - centre);
        if (off < half)
          c = off < half * 0.04f && std::fmod(depth * 12.0f, 1.0f) < 0.5f
                  ? Mix(road, Color::White(), 0.8f)
                  : road;
      }
      t.image.Set(x, y, c);
    }
  }
  return t;
}

// `known` may be null. A name that nothing here can build gives plain white and sets it to false.
// Named colours are tried first, so they win over a generator of the same name.
TextureData BuildTexture(const std::string& assetId, bool* known) {
  AssetName a = AssetName::Parse(assetId);
  if (known) *known = true;
  if (auto named = NamedColor(a.name)) return Solid(*named);
  if (a.name == "solid") return Solid(a.ColorParam("color", Color::White()));
  if (a.name == "gradient") {
    int size = SizeParam(a, 64);
    Color from = a.ColorParam("from", Color::White());
    Color to = a.ColorParam("to", Color::Black());
    std::string direction = a.String("direction", "vertical");
    TextureData t;
    t.image = Bitmap(size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        float f = v;  // "vertical": from at the top, to at the bottom
        if (direction == "horizontal") f = u;
        if (direction == "radial") {
          // Reaches 1 at the middle of each side; the corners would come to about 1.41 and are
          // held at the end colour.
          f = std::min(1.0f, 2.0f * glm::length(Vector2(u - 0.5f, v - 0.5f)));
        }
        t.image.Set(x, y, Mix(from, to, f));
      }
    }
    return t;
  }
  if (a.name == "checker") {
    int size = SizeParam(a, 64);
    // No more cells than pixels, so a cell is at least one pixel wide. At size 64 with 8 cells, x
    // = 8 gives 8 * 8 / 64 = 1 and starts the second column.
    int cells = std::clamp(a.Int("cells", 8), 1, size);
    Color c0 = a.ColorParam("a", Color::White());
    Color c1 = a.ColorParam("b", {0.25f, 0.25f, 0.25f, 1});
    TextureData t;
    t.image = Bitmap(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        t.image.Set(x, y, ((x * cells / size) + (y * cells / size)) % 2 == 0 ? c0 : c1);
    t.smooth = false;
    t.repeat = true;
    return t;
  }
  if (a.name == "noise") {
    int size = SizeParam(a, 128);
    Color base = a.ColorParam("color", {0.5f, 0.5f, 0.5f, 1});
    float amount = std::clamp(a.Float("amount", 0.15f), 0.0f, 1.0f);
    std::uint32_t seed = static_cast<std::uint32_t>(a.Int("seed", 1));
    TextureData t;
    t.image = Bitmap(size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The pixel's index is hashed before the seed is mixed in and the result hashed again, so
        // the same seed and size repeat the same pattern.
        std::uint32_t h = Hash(seed * 0x9e3779b9u ^ Hash(static_cast<std::uint32_t>(y * size + x)));
        // The low 16 bits become a value from -amount to +amount. All three channels share it, so
        // the noise shifts brightness by equal steps.
        float n = (static_cast<float>(h & 0xffff) / 65535.0f - 0.5f) * 2.0f * amount;
        t.image.Set(x, y, {base.r + n, base.g + n, base.b + n, base.a});
      }
    }
    t.repeat = true;
    return t;
  }
  if (a.name == "panel") return Panel(a);
  if (a.name == "landscape") return Landscape(a);
  // Only circle and ring also work without the prefix: "icon/star" finds the star, while plain
  // "star" falls through to the unknown case below.
  bool icon = a.name.rfind("icon/", 0) == 0;
  std::string shape = icon ? a.name.substr(5) : a.name;
  if (icon || shape == "circle" || shape == "ring") {
    for (const auto& [name, fn] : Shapes())
      if (name == shape)
        return Rasterise(SizeParam(a, 64), a.ColorParam("color", Color::White()), fn);
  }
  if (known) *known = false;
  return Solid(Color::White());
}

}  // namespace cw
