#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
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
};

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

// What keeps a text from standing out of what is behind it in a screenshot: under each text's
// rectangle the background is the middle luminance; the label's own colour (blended by its
// alpha) and the drawn pixel furthest from the background must both reach `minimum` contrast
// against it. Texts outside the picture are left to LayoutProblems.
inline std::vector<std::string> ContrastProblems(const std::vector<ShownText>& texts,
                                                 const Bitmap& shot, double minimum = 3.0) {
  std::vector<std::string> problems;
  for (const ShownText& t : texts) {
    int x0 = std::max(0, static_cast<int>(t.screen.x));
    int y0 = std::max(0, static_cast<int>(t.screen.y));
    int x1 = std::min(shot.width, static_cast<int>(t.screen.x + t.screen.width));
    int y1 = std::min(shot.height, static_cast<int>(t.screen.y + t.screen.height));
    if (x1 - x0 < 2 || y1 - y0 < 2) continue;
    std::vector<double> lum;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lum.push_back(Luminance(shot.At(x, y)));
    std::vector<double> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    double background = sorted[sorted.size() / 2];
    double ink = 1.0;
    for (double l : lum) ink = std::max(ink, ContrastRatio(l, background));
    std::ostringstream why;
    if (ink < minimum) {
      why << Describe(t) << ": no drawn pixel stands out of the background (best " << ink
          << ":1, background luminance " << background << ")";
      problems.push_back(why.str());
      continue;
    }
    if (t.declaredColour) {
      double a = std::clamp(static_cast<double>(t.color.a), 0.0, 1.0);
      double text = a * Luminance(t.color) + (1 - a) * background;
      double ratio = ContrastRatio(text, background);
      if (ratio < minimum) {
        why << Describe(t) << ": its colour reaches only " << ratio
            << ":1 against the background (luminance " << text << " on " << background << ")";
        problems.push_back(why.str());
      }
    }
  }
  return problems;
}

}  // namespace cw::test_support
