#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Math.h"
#include "platform/render/TextureBuilder.h"
#include "platform/ui/UiLayout.h"

namespace cw::test_support {

// A piece of text a screen shows, where the screen shows it.
struct ShownText {
  std::string where;  // the label's path, or "gui" for an immediate-mode draw
  std::string text;
  Rect screen;  // pixels, origin top left
  Color color = Color::White();
  int pixelSize = 0;  // 0 when unknown (immediate-mode draws)
  bool declaredColour = false;
  // On a control that cannot be used now (a locked entry): drawn dimmed on purpose, and, as is
  // usual for inactive controls, not held to the contrast.
  bool inactive = false;
};

// Whether the object at `path` or the one above it carries a button that is switched off.
inline bool OnInactiveButton(const std::function<nlohmann::json(const nlohmann::json&)>& ask,
                             const std::string& path) {
  for (std::string at = path; !at.empty();) {
    nlohmann::json enabled =
        ask({{"cmd", "get"}, {"path", at}, {"component", "Button"}, {"field", "isEnabled"}});
    if (enabled.value("ok", false)) return enabled["value"] == false;
    std::size_t slash = at.rfind('/');
    if (slash == std::string::npos || at != path) break;
    at = at.substr(0, slash);
  }
  return false;
}

using Asker = std::function<nlohmann::json(const nlohmann::json&)>;

inline Rect RectOf(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 4) return {};
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

inline Anchor AnchorNamed(const std::string& name) {
  const std::vector<std::string>& names = EnumNames<Anchor>::Get();
  auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? Anchor::TopLeft : static_cast<Anchor>(at - names.begin());
}

// Every text under `root` (a path prefix) the running program shows now: the active labels
// with text, laid out on a screen of `width` x `height`, and, with `withGui`, the text of the
// last immediate-mode pass.
inline std::vector<ShownText> ShownTexts(const Asker& ask, const std::string& root, int width,
                                         int height, bool withGui) {
  std::vector<ShownText> shown;
  nlohmann::json found = ask({{"cmd", "find"}, {"component", "Label"}});
  for (const nlohmann::json& p : found.value("paths", nlohmann::json::array())) {
    const std::string path = p.get<std::string>();
    if (path != root && path.rfind(root + "/", 0) != 0) continue;
    auto field = [&](const char* name) {
      return ask({{"cmd", "get"}, {"path", path}, {"component", "Label"}, {"field", name}})
          .value("value", nlohmann::json());
    };
    ShownText t;
    t.where = path;
    nlohmann::json text = field("text");
    t.text = text.is_string() ? text.get<std::string>() : "";
    if (t.text.find_first_not_of(" \n\t") == std::string::npos) continue;
    nlohmann::json anchor = field("anchor");
    t.screen = UiLayout::ScreenRect(
        RectOf(field("rect")), AnchorNamed(anchor.is_string() ? anchor.get<std::string>() : ""),
        width, height);
    nlohmann::json c = field("color");
    if (c.is_array() && c.size() == 4)
      t.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    t.declaredColour = true;
    t.inactive = OnInactiveButton(ask, path);
    nlohmann::json size = field("fontSize");
    float scale = UiLayout::Scale(width, height);
    t.pixelSize = std::max(
        1, static_cast<int>(std::lround((size.is_number() ? size.get<float>() : 24.0f) * scale)));
    shown.push_back(std::move(t));
  }
  if (!withGui) return shown;
  nlohmann::json pass = ask({{"cmd", "gui"}});
  for (const nlohmann::json& d : pass.value("draws", nlohmann::json::array())) {
    std::string kind = d.value("kind", "");
    std::string text = d.value("text", "");
    if (kind == "texture" || kind == "Texture" ||
        text.find_first_not_of(" \n\t") == std::string::npos)
      continue;
    ShownText t;
    t.where = "gui " + kind;
    t.text = text;
    t.screen = RectOf(d["screenRect"]);
    shown.push_back(std::move(t));
  }
  return shown;
}

// The lines a text breaks into at a width, measured as a run without the renderer's font does
// (0.6 of the size a character): a word longer than the width keeps a line of its own.
inline std::vector<std::string> WrappedLines(const std::string& text, int pixelSize, float width) {
  std::vector<std::string> lines;
  std::stringstream paragraphs(text);
  std::string paragraph;
  auto wide = [&](const std::string& s) {
    int characters = 0;
    for (char ch : s)
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
    return characters * pixelSize * 0.6f;
  };
  while (std::getline(paragraphs, paragraph)) {
    std::stringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && wide(longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

inline std::string Describe(const ShownText& t) {
  std::ostringstream out;
  out << t.where << " \"" << t.text.substr(0, 40) << "\" at [" << t.screen.x << ", " << t.screen.y
      << ", " << t.screen.width << ", " << t.screen.height << "]";
  return out.str();
}

// What keeps a text from being read whole: a rectangle reaching past the screen, or text that
// runs out of the screen once broken into lines.
inline std::vector<std::string> LayoutProblems(const std::vector<ShownText>& texts, int width,
                                               int height) {
  std::vector<std::string> problems;
  const float slack = 1.0f;
  for (const ShownText& t : texts) {
    const Rect& r = t.screen;
    if (r.width <= 0 || r.height <= 0) {
      problems.push_back(Describe(t) + ": has no room at all");
      continue;
    }
    if (r.x < -slack || r.y < -slack || r.x + r.width > width + slack ||
        r.y + r.height > height + slack) {
      problems.push_back(Describe(t) + ": reaches past the " + std::to_string(width) + " x " +
                         std::to_string(height) + " screen");
      continue;
    }
    if (t.pixelSize <= 0) continue;
    std::vector<std::string> lines = WrappedLines(t.text, t.pixelSize, r.width);
    float longest = 0;
    for (const std::string& l : lines)
      longest = std::max(longest, WrappedLines(l, t.pixelSize, 1e9f).empty()
                                      ? 0.0f
                                      : static_cast<float>(l.size()) * t.pixelSize * 0.6f);
    float block = static_cast<float>(lines.size()) * t.pixelSize;
    float centreX = r.x + r.width / 2, centreY = r.y + r.height / 2;
    if (longest > r.width &&
        (centreX - longest / 2 < -slack || centreX + longest / 2 > width + slack))
      problems.push_back(Describe(t) + ": a word runs off the side of the screen");
    if (block > r.height && (centreY - block / 2 < -slack || centreY + block / 2 > height + slack))
      problems.push_back(Describe(t) + ": its " + std::to_string(lines.size()) +
                         " lines run off the screen");
  }
  // The same words twice, one rectangle over the other: a doubled label reads as a smudge.
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rect &a = texts[i].screen, &b = texts[j].screen;
      bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                     b.y < a.y + a.height;
      if (overlap && texts[i].text == texts[j].text)
        problems.push_back(Describe(texts[i]) + ": shown again over itself by " +
                           Describe(texts[j]));
    }
  return problems;
}

// Relative luminance of a colour as the eye weighs it (linear light from sRGB).
inline double Luminance(Color c) {
  auto linear = [](float v) {
    double s = std::clamp(static_cast<double>(v), 0.0, 1.0);
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline float ColourDistance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

inline double Middle(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// What keeps a text from standing out of what is behind it in a screenshot. A label's glyphs
// are the pixels of its own colour inside its rectangle; what is behind them is the middle
// luminance of the pixels a few pixels around the glyphs that are plainly not glyph (so a
// letter on a disc is read against the disc, not against the card the disc sits on). The two
// must reach `minimum` contrast. A label none of whose pixels shows is hidden or not drawn.
// Immediate-mode texts, whose colour the driver does not report, need some pixel under their
// rectangle to reach the contrast against the rectangle's middle luminance. Texts outside the
// picture are left to LayoutProblems.
inline std::vector<std::string> ContrastProblems(const std::vector<ShownText>& texts,
                                                 const Bitmap& shot, double minimum = 3.0) {
  std::vector<std::string> problems;
  for (const ShownText& t : texts) {
    int x0 = std::max(0, static_cast<int>(t.screen.x));
    int y0 = std::max(0, static_cast<int>(t.screen.y));
    int x1 = std::min(shot.width, static_cast<int>(t.screen.x + t.screen.width));
    int y1 = std::min(shot.height, static_cast<int>(t.screen.y + t.screen.height));
    if (x1 - x0 < 2 || y1 - y0 < 2 || t.inactive) continue;
    std::ostringstream why;
    if (!t.declaredColour) {
      std::vector<double> lum;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lum.push_back(Luminance(shot.At(x, y)));
      double background = Middle(lum), ink = 1.0;
      for (double l : lum) ink = std::max(ink, ContrastRatio(l, background));
      if (ink < minimum) {
        why << Describe(t) << ": no drawn pixel stands out of the background (best " << ink
            << ":1)";
        problems.push_back(why.str());
      }
      continue;
    }
    // Glyph pixels: those nearest the label's colour (a translucent colour shows blended).
    const int w = x1 - x0, h = y1 - y0, reach = 3;
    float nearest = 10.0f;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        nearest = std::min(nearest, ColourDistance(shot.At(x, y), t.color));
    if (nearest > 0.35f) {
      why << Describe(t) << ": not one pixel of its colour shows";
      problems.push_back(why.str());
      continue;
    }
    std::vector<char> glyph(static_cast<std::size_t>(w) * h, 0);
    std::vector<double> ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (ColourDistance(shot.At(x, y), t.color) < nearest + 0.06f) {
          glyph[static_cast<std::size_t>(y - y0) * w + (x - x0)] = 1;
          ink.push_back(Luminance(shot.At(x, y)));
        }
    std::vector<double> around;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Color c = shot.At(x, y);
        if (ColourDistance(c, t.color) < nearest + 0.3f) continue;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            int gx = x - x0 + dx, gy = y - y0 + dy;
            near = gx >= 0 && gy >= 0 && gx < w && gy < h &&
                   glyph[static_cast<std::size_t>(gy) * w + gx];
          }
        if (near) around.push_back(Luminance(c));
      }
    if (around.empty()) continue;  // glyphs fill the rectangle: nothing behind to compare
    double background = Middle(around);
    double text = Middle(ink), ratio = ContrastRatio(text, background);
    if (ratio < minimum) {
      why << Describe(t) << ": reaches only " << ratio << ":1 against what is behind it (luminance "
          << text << " on " << background << ")";
      problems.push_back(why.str());
    }
  }
  return problems;
}

}  // namespace cw::test_support
