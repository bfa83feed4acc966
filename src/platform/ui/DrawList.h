#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

// A colour tinted by another, channel by channel.
inline Color Tint(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How a quad's texture covers its rectangle.
enum class QuadFit {
  Stretch,  // the texture's uv part over the whole rectangle
  Sliced,   // stretched, but the texture's border pixels keep their size (rounded panels)
  Fit,      // the whole texture, as large as fits, keeping its aspect, centred
  Crop,     // the whole rectangle, keeping the texture's aspect, its middle part
};

// One thing to draw in the 2D pass. Rectangles are screen pixels, origin top left, y down,
// placed by the matrix in force; clip rectangles are screen pixels whatever the matrix.
struct DrawItem {
  enum class Kind { Quad, Text, PushClip, PopClip, Matrix };
  Kind kind = Kind::Quad;
  Rect rect;
  Color color = Color::White();
  // Quad: a texture asset id ("" is white), the part of it to show (fractions, top left
  // origin; Stretch only) and how it covers the rectangle.
  std::string texture;
  Rect uv{0, 0, 1, 1};
  QuadFit fit = QuadFit::Stretch;
  // Text: white glyphs tinted by the colour, `size` pixels, placed in the rectangle by
  // `alignment` (fractions across and down: 0 left or top, 1 right or bottom), wrapped at the
  // rectangle's width when `wrap` is set and the line is too long, and always at line breaks.
  std::string text;
  int size = 0;
  Vector2 alignment{0, 0};
  bool wrap = true;
  // Matrix: which of the list's matrices the following items are drawn through.
  std::size_t matrix = 0;
};

// What the 2D pass draws, back to front, in the renderer's terms and no widget's: widgets
// describe themselves into one, so a new widget draws without the renderer knowing it.
class DrawList {
 public:
  void Quad(const Rect& rect, std::string texture, Color color, const Rect& uv = {0, 0, 1, 1});
  void Sliced(const Rect& rect, std::string texture, Color color);
  // A texture over the rectangle by `fit` (Fit, Crop, or either stretch).
  void Image(const Rect& rect, std::string texture, Color color, QuadFit fit);
  // Empty text adds nothing.
  void Text(const Rect& rect, std::string text, int size, Vector2 alignment, Color color,
            bool wrap = true);
  // Clips what follows to the rectangle (within any clip already pushed) until the pop.
  void PushClip(const Rect& rect);
  void PopClip();
  // What follows is drawn through this matrix (the identity until a call says otherwise).
  void SetMatrix(const Matrix4& matrix);

  // Pops the clips pushed since the depth was `depth`, so that one describer's unbalanced
  // push cannot clip everything drawn after it.
  void CloseClips(std::size_t depth);
  std::size_t clipDepth() const { return clipDepth_; }

  const std::vector<DrawItem>& items() const { return items_; }
  const Matrix4& matrix(std::size_t index) const { return matrices_[index]; }
  bool empty() const { return items_.empty(); }
  void Clear();

 private:
  DrawItem& Add(DrawItem::Kind kind, const Rect& rect, Color color);

  std::vector<DrawItem> items_;
  std::vector<Matrix4> matrices_{Matrix4(1.0f)};  // the first is the identity
  std::size_t currentMatrix_ = 0;
  std::size_t clipDepth_ = 0;
};

}  // namespace cw
