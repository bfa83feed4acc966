#pragma once

#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawList.h"

namespace cw {

class Engine;
struct GuiDraw;

// What the 2D pass draws, as draw lists, without a GL context: the drawing side that the
// renderer (and a test) can ask without knowing any widget class.
class UiDrawing {
 public:
  // Every widget whose component is enabled on an active object, in scene order (depth first,
  // parents before children, components in order; later is on top), describes itself.
  static void CollectWidgets(const Engine& engine, const DrawContext& context, DrawList& out);
  // A recorded immediate-mode pass, back to front, each draw through its own GUI matrix, with
  // the theme's panels where a style has no background and its text size where it says 0.
  static void DescribeGui(const std::vector<GuiDraw>& pass, const Theme& theme, DrawList& out);

 private:
  static void DescribeGuiDraw(const GuiDraw& draw, const Theme& theme, DrawList& out);
};

}  // namespace cw
