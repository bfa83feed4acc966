#pragma once

#include <functional>
#include <string>

#include "platform/base/Math.h"
#include "platform/ui/Theme.h"

namespace cw {

class Engine;

// The width in pixels of one line of text at a pixel size, as it will be drawn.
using TextMeasure = std::function<int(const std::string& text, int pixelSize)>;

// What a widget may look at while it describes what it draws: the screen, the pointer (for a
// pressed look), the wall clock (for blinking) and the theme. Built once per frame.
struct DrawContext {
  int screenWidth = 1280;
  int screenHeight = 800;
  float scale = 1.0f;  // the layout's factor from the reference screen
  Vector2 pointer{0, 0};
  Vector2 pressPosition{0, 0};
  bool pointerDown = false;
  double realtime = 0.0;         // seconds since start, unscaled
  const Theme* theme = nullptr;  // Theme::Current() when unset
  // Installed by whoever draws (the renderer measures with its font). Without one, widths are
  // an estimate of 0.6 of the size per character, which is all a run without text can know.
  TextMeasure measure;

  // For this frame of an engine: its screen, pointer and clock, and the current theme.
  static DrawContext For(Engine& engine, TextMeasure measure = {});

  const Theme& look() const { return theme ? *theme : Theme::Current(); }
  int TextWidth(const std::string& text, int pixelSize) const;
  // Whether the pointer is down, was pressed inside the rectangle and is still inside it.
  bool Holds(const Rect& screen) const;
};

}  // namespace cw
