#pragma once

#include <deque>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Widget.h"

namespace cw {

class Label;

// The running total of style points and the label that shows it. Passing figures pop up in
// its rectangle with a leading "+", rise and fade; when one goes, its whole number joins the
// total, which is stored under "CurrentPoints" and shown on the label.
class FloatingText : public Widget {
 public:
  static constexpr const char* kStoredTotal = "CurrentPoints";
  // How many of the newest figures are drawn at once; older ones still count when they go.
  static constexpr std::size_t kFiguresShown = 4;

  int TotalPoints = 0;
  Label* StyleLabel = nullptr;
  int fontSize = 34;

  // Adds to the total at once, stores it and shows it on the label.
  void AddFigure(int points);
  // Pops up "+<text>" in `color` for `seconds` of game time; when it goes, `points` (the
  // figure's whole number) is added to the total.
  void AddText(std::string text, int points, Color color, float seconds);
  // The newest figure up now as shown ("+1"), "" when none.
  std::string popped() const;
  Color poppedColor() const;
  std::size_t figuresUp() const { return figures_.size(); }

  void Update() override;
  void Describe(DrawList& out, const DrawContext& context) const override;

  static void Reflect(TypeBuilder<FloatingText>& t);

 private:
  struct Figure {
    std::string text;
    int points = 0;
    Color color;
    float seconds = 0.0f;
    float left = 0.0f;
  };
  void Count(int points);

  std::deque<Figure> figures_;  // oldest first
};

}  // namespace cw
