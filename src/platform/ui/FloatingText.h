#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace cw {

class Label;

// The running total of style points and the label that shows it.
class FloatingText : public Component {
 public:
  int TotalPoints = 0;
  Label* StyleLabel = nullptr;

  // Adds to the total and shows the new total on the label.
  void AddFigure(int points);

  static void Reflect(TypeBuilder<FloatingText>& t);
};

}  // namespace cw
