/*
 * Walks the scene's widgets, or a recorded GUI pass, and fills a DrawList with what they look
 * like. Widgets describe themselves through their virtual Describe; GUI records are plain data, so
 * DescribeGuiDraw turns each kind into images, panels and text, taking the theme's values where a
 * record leaves them open.
 */
#include "platform/ui/UiDrawing.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Widget.h"

namespace cw {

namespace {

Vector2 AlignmentFraction(TextAnchor a) {
  // Reads the enumerator as a cell of a 3 x 3 grid, row by row: 5 is column 2, row 1, giving {1.0,
  // 0.5}.
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

QuadFit FitOf(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::ScaleToFit:
      return QuadFit::Fit;
    case ScaleMode::ScaleAndCrop:
      return QuadFit::Crop;
    case ScaleMode::StretchToFill:
      break;
  }
  return QuadFit::Sliced;
}

}  // namespace

void UiDrawing::CollectWidgets(const Engine& engine, const DrawContext& context, DrawList& out) {
  for (const auto& root : engine.roots()) {
    root->VisitActive([&](const GameObject& o) {
      for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        auto* widget = dynamic_cast<const Widget*>(c.get());
        if (!widget) continue;
        // Clips a widget opens in Describe are closed back to this depth, so they cannot cut off
        // the widgets drawn after it.
        std::size_t depth = out.clipDepth();
        widget->Describe(out, context);
        out.CloseClips(depth);
      }
    });
  }
}

void UiDrawing::DescribeGui(const std::vector<GuiDraw>& pass, const Theme& theme, DrawList& out) {
  for (const GuiDraw& d : pass) {
    out.SetMatrix(d.matrix);
    DescribeGuiDraw(d, theme, out);
  }
  // Back to the identity, or what is appended to the list later would inherit the last draw's
  // matrix.
  out.SetMatrix(Matrix4(1.0f));
}

void UiDrawing::DescribeGuiDraw(const GuiDraw& d, const Theme& theme, DrawList& out) {
  int size = d.fontSize > 0 ? d.fontSize : theme.guiFontSize;
  Vector2 align = AlignmentFraction(d.alignment);
  switch (d.kind) {
    case GuiDraw::Kind::Texture:
      if (!d.texture.empty()) out.Image(d.rect, d.texture.id, d.color, FitOf(d.scaleMode));
      return;
    case GuiDraw::Kind::Label:
      if (!d.texture.empty()) out.Sliced(d.rect, d.texture.id, d.color);
      break;
    case GuiDraw::Kind::Box:
      out.Sliced(d.rect, d.texture.empty() ? theme.guiBox.TextureId() : d.texture.id, d.color);
      break;
    case GuiDraw::Kind::Button:
      // With text as well, the texture becomes the background below and the text is drawn over it.
      if (d.text.empty() && !d.texture.empty()) {
        // An image button is just its image, whole.
        out.Image(d.rect, d.texture.id, d.color, QuadFit::Fit);
        return;
      }
      out.Sliced(d.rect, d.texture.empty() ? theme.guiButton.TextureId() : d.texture.id, d.color);
      break;
  }
  out.Text(d.rect, d.text, size, align, Tint(d.color, d.textColor), d.wordWrap);
}

}  // namespace cw
