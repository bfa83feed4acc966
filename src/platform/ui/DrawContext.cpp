/*
 * Copies the engine's screen, pointer and clock for one frame, then answers text-width and
 * pressed-look questions from that copy.
 */
#include "platform/ui/DrawContext.h"

#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLayout.h"

namespace cw {

DrawContext DrawContext::For(Engine& engine, TextMeasure measure) {
  DrawContext c;
  c.screenWidth = engine.screenWidth();
  c.screenHeight = engine.screenHeight();
  c.scale = UiLayout::Scale(c.screenWidth, c.screenHeight);
  const Input& in = engine.input();
  c.pointer = in.pointerPosition();
  c.pressPosition = in.pressPosition();
  c.pointerDown = in.GetMouseButton(0);
  c.realtime = engine.realtimeSinceStartup();
  c.measure = std::move(measure);
  return c;
}

int DrawContext::TextWidth(const std::string& text, int pixelSize) const {
  if (measure) return measure(text, pixelSize);
  int characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so "né", three bytes, counts as 2 and at size
  // 20 gives 24 pixels.
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++characters;
  return static_cast<int>(std::lround(characters * pixelSize * 0.6));
}

// Testing the press position too keeps a drag that began elsewhere from looking like a press.
bool DrawContext::Holds(const Rect& screen) const {
  return pointerDown && screen.Contains(pointer) && screen.Contains(pressPosition);
}

}  // namespace cw
