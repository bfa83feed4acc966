/*
 * Records 2D drawing as one flat list whose order is the drawing order. Clip and matrix changes
 * are items too, so they affect what comes after them, while clipDepth_ and currentMatrix_ hold
 * the state at the list's end. Matrix items carry an index into matrices_, whose entry 0 must stay
 * the identity.
 */
#include "platform/ui/DrawList.h"

#include <utility>

namespace cw {

DrawItem& DrawList::Add(DrawItem::Kind kind, const Rect& rect, Color color) {
  // The returned reference points into items_, so it must not be used after another Add.
  DrawItem& item = items_.emplace_back();
  item.kind = kind;
  item.rect = rect;
  item.color = color;
  return item;
}

void DrawList::Quad(const Rect& rect, std::string texture, Color color, const Rect& uv) {
  DrawItem& item = Add(DrawItem::Kind::Quad, rect, color);
  item.texture = std::move(texture);
  item.uv = uv;
}

void DrawList::Sliced(const Rect& rect, std::string texture, Color color) {
  Image(rect, std::move(texture), color, QuadFit::Sliced);
}

void DrawList::Image(const Rect& rect, std::string texture, Color color, QuadFit fit) {
  DrawItem& item = Add(DrawItem::Kind::Quad, rect, color);
  item.texture = std::move(texture);
  item.fit = fit;
}

void DrawList::Text(const Rect& rect, std::string text, int size, Vector2 alignment, Color color,
                    bool wrap) {
  if (text.empty()) return;
  DrawItem& item = Add(DrawItem::Kind::Text, rect, color);
  item.text = std::move(text);
  item.size = size;
  item.alignment = alignment;
  item.wrap = wrap;
}

void DrawList::PushClip(const Rect& rect) {
  Add(DrawItem::Kind::PushClip, rect, Color::White());
  ++clipDepth_;
}

void DrawList::PopClip() {
  // A pop with nothing pushed would undo a clip the describer does not own.
  if (clipDepth_ == 0) return;
  Add(DrawItem::Kind::PopClip, {}, Color::White());
  --clipDepth_;
}

void DrawList::SetMatrix(const Matrix4& matrix) {
  // Draws in a row share their matrix more often than not: one change, not one per draw.
  if (matrices_[currentMatrix_] == matrix) return;
  // Only the identity's slot is reused: setting A, identity, then A again emits indices 1, 0, 2
  // and stores A twice.
  if (matrix == matrices_[0]) {
    currentMatrix_ = 0;
  } else {
    matrices_.push_back(matrix);
    currentMatrix_ = matrices_.size() - 1;
  }
  Add(DrawItem::Kind::Matrix, {}, Color::White()).matrix = currentMatrix_;
}

// The caller notes clipDepth() before a describer runs and passes it here afterwards; a noted
// depth of 1 and a current depth of 3 add two pops.
void DrawList::CloseClips(std::size_t depth) {
  while (clipDepth_ > depth) PopClip();
}

void DrawList::Clear() {
  items_.clear();
  // One identity entry has to remain, because SetMatrix reads matrices_[currentMatrix_] before
  // adding anything.
  matrices_.assign(1, Matrix4(1.0f));
  currentMatrix_ = 0;
  clipDepth_ = 0;
}

}  // namespace cw
