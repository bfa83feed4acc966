#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// The running total of style points and the label that shows it. The label also pops up
// passing figures: one shows in its own colour for a while and then goes, leaving the total
// as it was.
class FloatingText : public Component {
 public:
  int TotalPoints = 0;
  Label* StyleLabel = nullptr;

  // Adds to the total and shows the new total on the label.
  void AddFigure(int points);
  // Shows `text` on the label in `color` for `seconds` of game time; it counts nothing.
  void AddText(std::string text, Color color, float seconds);
  const std::string& popped() const { return popped_; }

  void Update() override;

  static void Reflect(TypeBuilder<FloatingText>& t);

 private:
  std::string popped_;  // the figure up now, "" when none
  float showing_ = 0.0f;
};

}  // namespace cw
